// QtReliefWindow.h: the relief window of the Qt platform (Platform::OpenReliefWindow): a 3D
// view of a model drawn with OpenGL (QOpenGLWidget; Mesa's software renderer does under Xvfb)
// beside the parameters' fields, a line of status and "Enregistrer le modèle...".
//
// The view draws each solid's triangles with their own normals, lit by a light from above and
// in front, each vertex's colour lightened with its height, so that a band passing over reads
// lighter than the one it crosses. Dragging turns the model about its middle, the wheel zooms.
#pragma once

#include <QOpenGLWidget>
#include <QPoint>
#include <QWidget>
#include <vector>

#include "platform/Platform.h"

class QLabel;
class QTimer;

class ReliefView : public QOpenGLWidget {
public:
    explicit ReliefView(QWidget* parent = nullptr);
    // The model to show (copied), or none.
    void SetModel(const SolidModel* model);
    // Turns the view: degrees about the vertical, degrees of tilt from straight above.
    void SetAngles(double turn, double tilt);
    size_t TriangleCount() const { return vertices_.size() / 9; }

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::vector<float> vertices_;   // x, y, z of each corner of each triangle, centred
    std::vector<float> normals_;    // one a corner
    std::vector<float> colours_;    // r, g, b a corner
    float radius_ = 1;              // of the model's bounding sphere
    double turn_ = -30, tilt_ = 50, zoom_ = 1;
    QPoint last_;
};

class ReliefWindow : public QWidget {
public:
    ReliefWindow(QWidget* owner, const std::string& title, const std::vector<FormField>& fields,
                 ReliefWindowHooks hooks);
    void Reset(const std::string& title, const std::vector<FormField>& fields, ReliefWindowHooks hooks);
    void SetModel(const SolidModel* model) {
        triangles_ = model ? model->TriangleCount() : 0;
        if (view_) view_->SetModel(model);
    }
    size_t TriangleCount() const { return triangles_; }   // of the model on show
    void SetStatus(const std::string& text);
    ReliefView* View() const { return view_; }   // null where the desktop has no OpenGL
    // Closes without telling the editor (its own request).
    void CloseQuietly();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildFields(const std::vector<FormField>& fields);
    void Changed();

    ReliefWindowHooks hooks_;
    std::vector<FormField> fields_;
    std::vector<QWidget*> editors_;   // a spin box for a number, a combo box for a choice
    QWidget* form_ = nullptr;
    ReliefView* view_ = nullptr;
    size_t triangles_ = 0;
    QLabel* status_ = nullptr;
    QTimer* tick_ = nullptr;
    QTimer* settle_ = nullptr;      // a burst of edits makes one change
    bool quiet_ = false;
};
