// QtReliefWindow.cpp: the relief window and its 3D view (QtReliefWindow.h).
#include "platform/qt/QtReliefWindow.h"

#include <GL/gl.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kTickMs = 100;
// Each edit restarts this wait: edits at 0, 100 and 200 ms give one change, at 450 ms.
constexpr int kSettleMs = 250;
constexpr float kBackground[3] = {0.17f, 0.18f, 0.2f};

// Whether the desktop gives OpenGL contexts: a platform without them (Qt's offscreen one) would
// fail, and fail badly, to show the view.
bool OpenGLAvailable() {
    // Creating a context is the test itself; it is never made current and goes away on return.
    QOpenGLContext context;
    return context.create();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The view
// ---------------------------------------------------------------------------------------------

ReliefView::ReliefView(QWidget* parent) : QOpenGLWidget(parent) {
    setMinimumSize(480, 400);
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setDepthBufferSize(24);
    format.setSamples(4);
    // The format counts only if set before the widget's context is created, hence here and not in
    // initializeGL().
    setFormat(format);
}

// Unrolls the indexed solids into separate triangles, so that each corner can carry its face's
// normal. A first pass finds the bounds, a second fills the three arrays in step. No OpenGL call
// is made, so no context need be current.
void ReliefView::SetModel(const SolidModel* model) {
    vertices_.clear();
    normals_.clear();
    colours_.clear();
    if (model) {
        float low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
        size_t triangles = 0;
        for (const ModelSolid& s : model->solids) {
            triangles += s.TriangleCount();
            // Positions run x, y, z, x, y, z: i % 3 is the axis, so entry 7 is the y of the third
            // point.
            for (size_t i = 0; i < s.positions.size(); ++i) {
                low[i % 3] = std::min(low[i % 3], s.positions[i]);
                high[i % 3] = std::max(high[i % 3], s.positions[i]);
            }
        }
        const float middle[3] = {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
        // The floor keeps the height division below from dividing by zero when the model is flat.
        const float depth = std::max(high[2] - low[2], 1e-6f);
        // Half the diagonal of the bounding box: a box of 2 × 3 × 6 has a diagonal of 7 and gives
        // 3.5.
        radius_ = std::max(1e-6f, 0.5f * std::sqrt((high[0] - low[0]) * (high[0] - low[0]) +
                                                   (high[1] - low[1]) * (high[1] - low[1]) + depth * depth));
        vertices_.reserve(9 * triangles);
        normals_.reserve(9 * triangles);
        colours_.reserve(9 * triangles);
        for (const ModelSolid& s : model->solids) {
            // Red is in the low byte: 0xff8000 gives red 0, green about 0.5 and blue 1.
            const float base[3] = {float(s.colour & 0xff) / 255, float((s.colour >> 8) & 0xff) / 255,
                                   float((s.colour >> 16) & 0xff) / 255};
            for (size_t t = 0; t < s.TriangleCount(); ++t) {
                float p[3][3];
                // Two lookups: corner 1 of triangle 2 is entry 7 of triangles, and that index
                // times 3 is where its x stands in positions.
                for (int k = 0; k < 3; ++k)
                    for (int a = 0; a < 3; ++a) p[k][a] = s.positions[3 * s.triangles[3 * t + size_t(k)] + size_t(a)];
                const float u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
                const float v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
                // The cross product of two edges: the order of the corners decides which side the
                // normal points to, and so which side is lit.
                float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
                const float size = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                // A triangle without area keeps a zero normal; dividing by its length would give
                // NaN.
                if (size > 0)
                    for (float& c : n) c /= size;
                for (int k = 0; k < 3; ++k) {
                    // Higher is lighter: from 55 % of the colour on the bed to all of it and a
                    // little white at the top.
                    const float h = (p[k][2] - low[2]) / depth;
                    // A component of 0.8 becomes 0.44 at the bottom (h = 0) and 0.95 at the top (h
                    // = 1); the minimum stops brighter ones at 1.
                    for (int a = 0; a < 3; ++a) {
                        vertices_.push_back(p[k][a] - middle[a]);
                        normals_.push_back(n[a]);
                        colours_.push_back(std::min(1.0f, base[a] * (0.55f + 0.45f * h) + 0.15f * h * h));
                    }
                }
            }
        }
    }
    update();
}

void ReliefView::SetAngles(double turn, double tilt) {
    turn_ = turn;
    // 0 looks straight down and 90 from the side, so the model is never seen from below. The turn
    // has no limit.
    tilt_ = std::clamp(tilt, 0.0, 90.0);
    update();
}

void ReliefView::initializeGL() {
    glClearColor(kBackground[0], kBackground[1], kBackground[2], 1);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_NORMALIZE);
    glEnable(GL_COLOR_MATERIAL);
    // Makes the colour array serve as the material; with lighting on, the vertex colours would
    // otherwise have no effect.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    const GLfloat ambient[4] = {0.22f, 0.22f, 0.24f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const GLfloat key[4] = {0.8f, 0.78f, 0.72f, 1}, fill[4] = {0.25f, 0.27f, 0.32f, 1};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, key);
    // Needed because every light but GL_LIGHT0 starts with a black diffuse colour.
    glLightfv(GL_LIGHT1, GL_DIFFUSE, fill);
    const GLfloat specular[4] = {0.25f, 0.25f, 0.25f, 1};
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 24);
    // With flat shading a triangle takes one colour, that of its last corner, so height shades it
    // as a whole.
    glShadeModel(GL_FLAT);
}

void ReliefView::paintGL() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // radius_ may be left from an earlier model, or infinite for one without points, so nothing
    // below may use it then.
    if (vertices_.empty()) return;
    const double ratio = double(std::max(1, width())) / double(std::max(1, height()));
    const double distance = 2.5 * radius_ / zoom_;
    // The near plane must stay positive. With radius 1, zoom 1 gives distance 2.5 and planes at
    // 0.5 and 4.5; zoom 2 gives 1.25, where 1.25 - 2 is negative and 0.0125 is used.
    const double nearPlane = std::max(distance - 2 * radius_, distance * 0.01), farPlane = distance + 2 * radius_;
    // Proportional to the near plane, so the angle of view stays the same when zooming moves that
    // plane.
    const double top = nearPlane * 0.32;   // about 35° of view
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-top * ratio, top * ratio, -top, top, nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The lights move with the eye: the key above the viewer's left shoulder, a fill from the
    // right and below.
    const GLfloat keyAt[4] = {-0.5f, 0.8f, 1, 0}, fillAt[4] = {0.8f, -0.3f, 0.6f, 0};
    // OpenGL transforms a light's position by the matrix current at the call, so both calls stay
    // before the rotations. The final 0 makes them directions, without distance.
    glLightfv(GL_LIGHT0, GL_POSITION, keyAt);
    glLightfv(GL_LIGHT1, GL_POSITION, fillAt);
    // Vertices meet these in reverse: turned about the vertical, tilted, then pushed away from the
    // eye.
    glTranslated(0, 0, -distance);
    glRotated(-tilt_, 1, 0, 0);
    glRotated(turn_, 0, 0, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices_.data());
    glNormalPointer(GL_FLOAT, 0, normals_.data());
    glColorPointer(3, GL_FLOAT, 0, colours_.data());
    // Counts corners, not floats: two triangles are 18 floats and 6 corners.
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size() / 3));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Without this the first move of a drag would be measured from where the previous one ended.
void ReliefView::mousePressEvent(QMouseEvent* event) { last_ = event->position().toPoint(); }

void ReliefView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // 0.4° a pixel: 100 pixels to the right add 40° of turn, 50 down take 20° off the tilt.
    if (event->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))
        SetAngles(turn_ + 0.4 * (at.x() - last_.x()), tilt_ - 0.4 * (at.y() - last_.y()));
    last_ = at;
}

void ReliefView::wheelEvent(QWheelEvent* event) {
    // Multiplying makes a notch up and a notch down cancel out, short of the limits. A usual notch
    // of 120 zooms by about 1.2.
    zoom_ = std::clamp(zoom_ * std::pow(1.0015, event->angleDelta().y()), 0.2, 20.0);
    update();
}

// ---------------------------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------------------------

ReliefWindow::ReliefWindow(QWidget* owner, const std::string& title,
                           const std::vector<FormField>& fields, ReliefWindowHooks hooks)
    : QWidget(owner, Qt::Window) {
    // Closing destroys the window, so a pointer kept to it must notice, as the platform's QPointer
    // does.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QHBoxLayout(this);
    if (OpenGLAvailable()) {
        view_ = new ReliefView(this);
        layout->addWidget(view_, 1);
    } else {
        // Not even a hidden view: any OpenGL widget in the window makes Qt compose it with
        // OpenGL. The window says why there is no picture.
        auto* none = new QLabel(QString::fromUtf8("Aperçu 3D indisponible : pas d'OpenGL sur cet écran."), this);
        none->setMinimumSize(480, 400);
        none->setAlignment(Qt::AlignCenter);
        layout->addWidget(none, 1);
    }
    auto* side = new QVBoxLayout;
    form_ = new QWidget(this);
    // BuildFields() gets this layout back through form_->layout() and casts it unchecked.
    new QFormLayout(form_);
    side->addWidget(form_);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setMinimumWidth(260);
    side->addWidget(status_);
    side->addStretch(1);
    auto* save = new QPushButton(QString::fromUtf8("Enregistrer le modèle..."), this);
    side->addWidget(save);
    layout->addLayout(side);
    // hooks_ is read at each click, so Reset() can replace the hooks without connecting again.
    connect(save, &QPushButton::clicked, this, [this] {
        if (hooks_.save) hooks_.save();
    });
    tick_ = new QTimer(this);
    connect(tick_, &QTimer::timeout, this, [this] {
        if (hooks_.tick) hooks_.tick();
    });
    // The first tick needs the event loop, so it can't come before Reset() below has set the
    // hooks.
    tick_->start(kTickMs);
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    connect(settle_, &QTimer::timeout, this, [this] { Changed(); });
    // Last of the set-up, since it fills form_ and its editors use settle_.
    Reset(title, fields, std::move(hooks));
    resize(940, 560);
}

// Also serves a window already open: title, hooks and fields are replaced, while the model, status
// and view angles stay.
void ReliefWindow::Reset(const std::string& title, const std::vector<FormField>& fields,
                         ReliefWindowHooks hooks) {
    setWindowTitle(QString::fromStdString(title));
    hooks_ = std::move(hooks);
    BuildFields(fields);
}

void ReliefWindow::BuildFields(const std::vector<FormField>& fields) {
    fields_ = fields;
    auto* form = static_cast<QFormLayout*>(form_->layout());
    while (form->rowCount() > 0) form->removeRow(0);
    // Removing the rows has deleted the editors, so these pointers must not outlive them.
    editors_.clear();
    for (const FormField& f : fields_) {
        if (f.kind == FormFieldKind::Choice) {
            auto* choice = new QComboBox(form_);
            for (const std::string& c : f.choices) choice->addItem(QString::fromStdString(c));
            // Set before connecting, so that filling in the form doesn't count as an edit.
            choice->setCurrentIndex(int(f.number));
            connect(choice, &QComboBox::currentIndexChanged, this, [this] { settle_->start(kSettleMs); });
            form->addRow(QString::fromStdString(f.label), choice);
            editors_.push_back(choice);
            continue;
        }
        // Any kind other than Choice gets a number box.
        auto* box = new QDoubleSpinBox(form_);
        box->setDecimals(f.decimals);
        box->setRange(f.minimum, f.maximum);
        box->setSingleStep(f.step);
        box->setValue(f.number);
        if (!f.minimumText.empty()) box->setSpecialValueText(QString::fromStdString(f.minimumText));
        // Typing 125 then reports one value when the entry is finished, not 1, 12 and 125.
        box->setKeyboardTracking(false);
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { settle_->start(kSettleMs); });
        form->addRow(QString::fromStdString(f.label), box);
        editors_.push_back(box);
    }
}

// Reads every editor back into fields_, not just the edited one, so the hook gets the complete
// set.
void ReliefWindow::Changed() {
    for (size_t i = 0; i < editors_.size(); ++i) {
        if (auto* choice = qobject_cast<QComboBox*>(editors_[i])) fields_[i].number = choice->currentIndex();
        else fields_[i].number = static_cast<QDoubleSpinBox*>(editors_[i])->value();
    }
    if (hooks_.changed) hooks_.changed(fields_);
}

void ReliefWindow::SetStatus(const std::string& text) { status_->setText(QString::fromStdString(text)); }

void ReliefWindow::CloseQuietly() {
    // Set before close(), which calls closeEvent() before it returns.
    quiet_ = true;
    close();
}

void ReliefWindow::closeEvent(QCloseEvent* event) {
    // Both timers stop before the closed hook runs: no tick follows it, and an edit still waiting
    // to settle is dropped.
    tick_->stop();
    settle_->stop();
    if (!quiet_ && hooks_.closed) hooks_.closed();
    event->accept();
}
