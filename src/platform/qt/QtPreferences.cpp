// QtPreferences.cpp: the form dialog of the Qt platform (QDialog with a QFormLayout:
// QDoubleSpinBox, a button that opens QColorDialog, QCheckBox, QComboBox, QSlider with its
// value beside it).
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtConvert.h"

namespace {


// A button that shows a colour and changes it with the colour dialog.
class ColourButton : public QPushButton {
public:
    // title is kept for the colour dialog's caption only; the button itself shows the colour's
    // name.
    ColourButton(Colour colour, const QString& title, QWidget* parent)
        : QPushButton(parent), colour_(colour), title_(title) {
        // The style sheet in Show() selects the button by this name, so the name is set before the
        // first Show().
        setObjectName("colourButton");
        setMinimumWidth(120);
        Show();
        connect(this, &QPushButton::clicked, this, [this] {
            // Owned by the form, not by this button: a style sheet reaches every widget under
            // the one it is set on, and the button's would paint the whole colour dialog.
            const QColor chosen = QColorDialog::getColor(ToQColor(colour_), window(), title_);
            // Cancelling gives an invalid colour; the button then keeps the colour and text it
            // had.
            if (!chosen.isValid()) return;
            colour_ = FromQColor(chosen);
            Show();
        });
    }
    Colour colour() const { return colour_; }

private:
    // Runs at construction and after each accepted choice. Lightness is the mean of the strongest
    // and weakest component, from 0 to 255: pure red (255, 0, 0) counts 127 and gets white text, a
    // grey of 200 gets black.
    void Show() {
        const QColor c = ToQColor(colour_);
        setText(c.name());
        // Dark text on light colours, light text on dark ones.
        const QString text = c.lightness() > 140 ? "#000000" : "#ffffff";
        // Said of this button alone, so that nothing it owns takes its colours.
        setStyleSheet(QString("QPushButton#colourButton { background-color: %1; color: %2; }")
                          .arg(c.name(), text));
    }
    // The choice stays here until FormDialog reads it through colour() after OK, so cancelling the
    // form discards it.
    Colour colour_;
    QString title_;
};

}  // namespace

// Builds one editor a field, runs the dialog modally and copies the values back only on OK. After
// Cancel it returns false with fields untouched.
bool QtPlatform::FormDialog(int owner, const std::string& title, std::vector<FormField>& fields) {
    // On the stack and parent of the editors: they are destroyed on return, so their values are
    // read before that.
    QDialog dialog(TopLevel(owner));
    dialog.setWindowTitle(Q(title));
    auto* form = new QFormLayout;
    // editors[i] belongs to fields[i]; the reading loop relies on this order to know the type of
    // each widget.
    std::vector<QWidget*> editors;
    for (const FormField& f : fields) {
        QWidget* editor = nullptr;
        switch (f.kind) {
            case FormFieldKind::Number: {
                auto* spin = new QDoubleSpinBox(&dialog);
                // Decimals come first because the box rounds its bounds and value to them: at the
                // default two, a minimum of 0.001 would become 0.
                spin->setDecimals(f.decimals);
                // The range precedes the value, which is clamped to it: under the default maximum
                // of 99.99, a value of 250 would be lost.
                spin->setRange(f.minimum, f.maximum);
                spin->setSingleStep(f.step);
                // Shown instead of the number while the box is at its minimum; value() still
                // returns that minimum.
                if (!f.minimumText.empty()) spin->setSpecialValueText(Q(f.minimumText));
                spin->setValue(f.number);
                editor = spin;
                break;
            }
            case FormFieldKind::Colour:
                editor = new ColourButton(f.colour, Q(f.label), &dialog);
                break;
            case FormFieldKind::Check: {
                auto* check = new QCheckBox(&dialog);
                check->setChecked(f.checked);
                editor = check;
                break;
            }
            case FormFieldKind::Choice: {
                auto* box = new QComboBox(&dialog);
                for (const std::string& c : f.choices) box->addItem(Q(c));
                // For a choice, number holds the index of the entry, counted from 0.
                box->setCurrentIndex(int(f.number));
                editor = box;
                break;
            }
            case FormFieldKind::Slider: {
                auto* row = new QWidget(&dialog);
                auto* slider = new QSlider(Qt::Horizontal, row);
                // The reading loop finds the slider inside its row by this name; change both
                // together.
                slider->setObjectName("formSlider");
                // A slider holds whole numbers: the bounds are cut and the value below is rounded,
                // so 0 to 10.9 gives 0 to 10 and 7.6 starts at 8.
                slider->setRange(int(f.minimum), int(f.maximum));
                slider->setValue(int(std::lround(f.number)));
                slider->setMinimumWidth(160);
                // Taken from the slider rather than the field, so the label shows the value after
                // rounding and clamping.
                auto* value = new QLabel(QString::number(slider->value()), row);
                value->setMinimumWidth(32);
                QObject::connect(slider, &QSlider::valueChanged, value,
                                 [value](int v) { value->setText(QString::number(v)); });
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                line->addWidget(slider);
                line->addWidget(value);
                editor = row;
                break;
            }
        }
        form->addRow(Q(f.label), editor);
        editors.push_back(editor);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;
    for (size_t i = 0; i < fields.size(); ++i) {
        FormField& f = fields[i];
        // The casts are unchecked: each case must name the widget type made for that kind in the
        // first switch.
        switch (f.kind) {
            case FormFieldKind::Number: f.number = static_cast<QDoubleSpinBox*>(editors[i])->value(); break;
            case FormFieldKind::Colour: f.colour = static_cast<ColourButton*>(editors[i])->colour(); break;
            case FormFieldKind::Check: f.checked = static_cast<QCheckBox*>(editors[i])->isChecked(); break;
            // A list without entries gives -1.
            case FormFieldKind::Choice: f.number = static_cast<QComboBox*>(editors[i])->currentIndex(); break;
            case FormFieldKind::Slider:
                f.number = editors[i]->findChild<QSlider*>("formSlider")->value();
                break;
        }
    }
    return true;
}

// Writes colour only when it returns Chosen; after Default or Cancel the caller's colour is as it
// was.
ColourAnswer QtPlatform::ColourDialog(int owner, const std::string& title, Colour& colour,
                                      const std::string& defaultText) {
    // Qt's own dialog rather than the desktop's, so that it can hold the extra button.
    QColorDialog dialog(ToQColor(colour), TopLevel(owner));
    dialog.setWindowTitle(Q(title));
    // Set before layout() is asked for, since Qt builds its own widgets and layout only when it
    // doesn't use the desktop's dialog.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Must differ from QDialog's own results, Rejected (0) and Accepted (1).
    constexpr int kDefaultChosen = 2;
    if (auto* layout = qobject_cast<QVBoxLayout*>(dialog.layout())) {
        auto* reset = new QPushButton(Q(defaultText), &dialog);
        // QColorDialog makes done() protected, so the call goes through QDialog, where it is
        // public; being virtual, it still runs QColorDialog's own.
        QObject::connect(reset, &QPushButton::clicked, &dialog,
                         [&dialog] { static_cast<QDialog&>(dialog).done(kDefaultChosen); });
        layout->addWidget(reset);
    }
    const int result = dialog.exec();
    // Tested first, because a colour counts as selected only when the dialog ends with Accepted.
    if (result == kDefaultChosen) return ColourAnswer::Default;
    if (result != QDialog::Accepted || !dialog.selectedColor().isValid()) return ColourAnswer::Cancel;
    colour = FromQColor(dialog.selectedColor());
    return ColourAnswer::Chosen;
}
