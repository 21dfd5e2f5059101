// QtPatternDialog.cpp: the pattern dialog of the Qt platform: a QListWidget of the pages, a
// QStackedWidget of their forms (QDoubleSpinBox, QComboBox, QCheckBox), the preview in a
// QLabel (the ribbon picture painted by RibbonImage) or the refusal in its place, and the
// buttons "Nouveau dessin", "Insérer" and "Annuler".
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/qt/QtPictures.h"
#include "platform/qt/QtPlatform.h"

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

constexpr int kPreviewWidth = 480, kPreviewHeight = 360;

}  // namespace

// Runs the dialog modally and returns the button chosen. A list row, a page of the stack and an
// entry of `pages` share one index throughout. `pages` and `page` are untouched while the user
// edits; they are written only once the dialog has been accepted.
PatternAnswer QtPlatform::PatternDialog(int owner, const std::string& title,
                                        std::vector<PatternPage>& pages, int& page,
                                        const PatternPreview& preview) {
    QDialog dialog(TopLevel(owner));
    dialog.setObjectName("patternDialog");
    dialog.setWindowTitle(Q(title));
    auto* list = new QListWidget(&dialog);
    list->setObjectName("patterns");
    auto* stack = new QStackedWidget(&dialog);
    auto* picture = new QLabel(&dialog);
    picture->setObjectName("preview");
    picture->setFixedSize(kPreviewWidth, kPreviewHeight);
    picture->setAlignment(Qt::AlignCenter);
    picture->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* create = buttons->addButton(QString::fromUtf8("Nouveau dessin"), QDialogButtonBox::AcceptRole);
    create->setObjectName("newDrawing");
    // ActionRole makes the button box emit neither accepted nor rejected, so this button needs its
    // own handler. Both it and "Nouveau dessin" end exec() with Accepted; the flag alone tells
    // them apart.
    QPushButton* insert = buttons->addButton(QString::fromUtf8("Insérer"), QDialogButtonBox::ActionRole);
    insert->setObjectName("insert");
    bool inserting = false;
    QObject::connect(insert, &QPushButton::clicked, &dialog, [&] {
        inserting = true;
        dialog.accept();
    });
    buttons->addButton(QDialogButtonBox::Cancel);

    // The editors of every page, field by field.
    std::vector<std::vector<QWidget*>> editors(pages.size());
    // Gives a copy of the page's fields with the values now in the editors, leaving `pages` as it
    // was. The casts rely on editors[p][i] being the widget built for field i, of the type its
    // kind calls for.
    auto read = [&](size_t p) {
        std::vector<FormField> fields = pages[p].fields;
        for (size_t i = 0; i < fields.size(); ++i) {
            QWidget* e = editors[p][i];
            switch (fields[i].kind) {
                case FormFieldKind::Number: fields[i].number = static_cast<QDoubleSpinBox*>(e)->value(); break;
                case FormFieldKind::Choice: fields[i].number = static_cast<QComboBox*>(e)->currentIndex(); break;
                case FormFieldKind::Check: fields[i].checked = static_cast<QCheckBox*>(e)->isChecked(); break;
                case FormFieldKind::Colour:
                case FormFieldKind::Slider: break;   // the patterns have none
            }
        }
        return fields;
    };
    auto refresh = [&] {
        const int p = list->currentRow();
        // No row is current until the selection is made below, or when there are no pages; -1 must
        // not reach `read` as an index.
        if (p < 0) return;
        RibbonPicture ribbon;
        // An empty string means the pattern can be drawn and `ribbon` holds it; other text is the
        // reason for refusing, shown in place of the picture while both accepting buttons are
        // disabled.
        const std::string refusal = preview(p, read(size_t(p)), kPreviewWidth, kPreviewHeight, ribbon);
        create->setEnabled(refusal.empty());
        insert->setEnabled(refusal.empty());
        if (!refusal.empty()) {
            picture->setPixmap(QPixmap());
            picture->setText(Q(refusal));
            return;
        }
        picture->setPixmap(QPixmap::fromImage(RibbonImage(ribbon, false)));
    };
    for (size_t p = 0; p < pages.size(); ++p) {
        list->addItem(Q(pages[p].title));
        auto* form = new QWidget(stack);
        auto* layout = new QFormLayout(form);
        for (const FormField& f : pages[p].fields) {
            QWidget* editor = nullptr;
            switch (f.kind) {
                case FormFieldKind::Choice: {
                    auto* box = new QComboBox(form);
                    for (const std::string& c : f.choices) box->addItem(Q(c));
                    // The choice is kept as a number that is the index in the list: 2 selects the
                    // third entry. It is set before the signal is connected, as in the other
                    // editors, so that filling the form does not call for a preview.
                    box->setCurrentIndex(int(f.number));
                    QObject::connect(box, &QComboBox::currentIndexChanged, &dialog, refresh);
                    editor = box;
                    break;
                }
                case FormFieldKind::Check: {
                    auto* check = new QCheckBox(form);
                    check->setChecked(f.checked);
                    QObject::connect(check, &QCheckBox::toggled, &dialog, refresh);
                    editor = check;
                    break;
                }
                case FormFieldKind::Number:
                case FormFieldKind::Colour:
                case FormFieldKind::Slider: {
                    auto* spin = new QDoubleSpinBox(form);
                    // The order matters: a spin box rounds its value to its decimals and clamps it
                    // to its range. With the defaults, 2 decimals and 0 to 99.99, a value of 0.001
                    // would become 0 and 150 would become 99.99.
                    spin->setDecimals(f.decimals);
                    spin->setRange(f.minimum, f.maximum);
                    spin->setSingleStep(f.step);
                    spin->setValue(f.number);
                    QObject::connect(spin, &QDoubleSpinBox::valueChanged, &dialog, refresh);
                    editor = spin;
                    break;
                }
            }
            // The page title is part of the name, so that fields with the same label on different
            // pages stay distinct.
            editor->setObjectName(Q(pages[p].title + "/" + f.label));
            layout->addRow(Q(f.label), editor);
            // One editor is added for each field, in field order; `read` depends on this match.
            editors[p].push_back(editor);
        }
        stack->addWidget(form);
    }
    // Connected before the first row is selected, since that selection is what shows the form and
    // paints the first preview. The form is switched first, then the preview is made from the same
    // row.
    QObject::connect(list, &QListWidget::currentRowChanged, &dialog, [&](int row) {
        stack->setCurrentIndex(row);
        refresh();
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The list as wide as its longest name: every pattern readable, no scroll bar.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The hint is measured from the items, so they must already be in the list. The frame counts
    // on both sides, and 8 pixels are left as a margin.
    list->setFixedWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + 8);
    auto* row = new QHBoxLayout;
    row->addWidget(list);
    row->addWidget(stack);
    row->addWidget(picture);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // A page number out of range falls back to the first page: with 4 pages, -1 and 4 both select
    // row 0.
    list->setCurrentRow(page >= 0 && size_t(page) < pages.size() ? page : 0);

    if (dialog.exec() != QDialog::Accepted) return PatternAnswer::Cancel;
    page = list->currentRow();
    // With no pages there is no current row, so accepting still counts as cancelling.
    if (page < 0) return PatternAnswer::Cancel;
    // Only the chosen page takes its edited values; changes made on the other pages are dropped.
    pages[size_t(page)].fields = read(size_t(page));
    return inserting ? PatternAnswer::Insert : PatternAnswer::NewDrawing;
}
