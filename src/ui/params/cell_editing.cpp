/*
 * Turns cell changes in a parameter grid into edits of the box table. A cell change hides the open
 * editor and, on a data row, lays the column's editor over the cell. Enter tests typed text first,
 * while a pick goes straight on; the value is then written to the selected data rows and Edited is
 * emitted. Layout sets the row count that Fill works within, and Fill tags each row with its box
 * or point, so both must run, in that order, before a commit can find its target. placedCol_
 * guards the commits: they are ignored unless their column's editor is the one placed.
 */
#include "cell_editing.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>

#include "cell_text.h"
#include "grid_layout.h"
#include "key_filter.h"
#include "measure/operator_panel.h"
#include "model/app_context.h"
#include "ui/common/flex_grid.h"
#include "ui/common/twips.h"

namespace zt {
namespace {

inline constexpr int kEditorMargin = 50;  // twips an editor leaves of its column
// The header row plus one row for each point of the box.
inline constexpr int kExpandedRows = kBoxPoints + 1;

// The focus rules of the editors: the Enter hint in the status bar, and a text box
// selecting its text (without trailing blanks) so that typing replaces it.
class FocusWatcher : public QObject {
  public:
    FocusWatcher(OperatorPanel& panel, bool hint, QObject* parent)
        : QObject(parent), panel_(panel), hint_(hint) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            if (hint_) panel_.SetStatusText(EnterHint());
            // For a combo box the cast gives nullptr, so it gets the hint but no selection.
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                edit->setSelection(0, static_cast<int>(edit->text().trimmed().size()));
        }
        // The base class returns false, so the editor still receives the event and takes the focus
        // normally.
        return QObject::eventFilter(watched, event);
    }

  private:
    OperatorPanel& panel_;
    bool hint_;
};

// Both sides are trimmed because an item and the cell's text may differ in blanks: the alarm list
// holds "   OFF" while its column shows "OFF". The first match wins; -1 means no match, and
// passing it to setCurrentIndex leaves the combo without a current item.
int MatchingItem(const QComboBox& combo, const QString& text) {
    const QString wanted = text.trimmed();
    for (int i = 0; i < combo.count(); ++i) {
        if (combo.itemText(i).trimmed() == wanted) return i;
    }
    return -1;
}

}  // namespace

// The column count is read from spec_, not from the moved-from argument. This relies on spec_
// being declared before grid_ in the class.
CellEditing::CellEditing(GridSpec layout, AppContext& ctx, OperatorPanel& panel, QWidget* page)
    : QObject(page),
      spec_(std::move(layout)),
      ctx_(ctx),
      panel_(panel),
      grid_(new FlexGrid(static_cast<int>(spec_.columns.size()), kParamGridWidth, kParamGridHeight,
                         page)) {
    grid_->setObjectName(spec_.name);
    grid_->move(TwipsToPixels(45), TwipsToPixels(90));
    connect(grid_, &FlexGrid::RowColChange, this, &CellEditing::OnRowColChange);
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, &CellEditing::Reposition);
    CreateEditors();
}

void CellEditing::CreateEditors() {
    for (int c = 0; c < static_cast<int>(spec_.columns.size()); ++c) {
        const ColumnSpec& cs = spec_.columns[static_cast<size_t>(c)];
        // The first column that names an editor creates it, so its items, keys, length limit, font
        // and hint apply to later columns sharing that name.
        if (cs.editor == EditorKind::None || editors_.count(cs.editorName)) continue;
        QWidget* editor = CreateEditor(c);
        editor->setObjectName(cs.editorName);
        if (cs.fontPoints > 0) {
            QFont font = editor->font();
            font.setPointSizeF(cs.fontPoints);
            editor->setFont(font);
        }
        // The watcher is a child of the editor and is destroyed with it.
        editor->installEventFilter(new FocusWatcher(panel_, cs.statusHint, editor));
        editor->hide();
        editors_[cs.editorName] = editor;
    }
}

// Columns that share an editor commit through the grid's current column.
QWidget* CellEditing::CreateEditor(int col) {
    const ColumnSpec& cs = spec_.columns[static_cast<size_t>(col)];
    QWidget* page = grid_->parentWidget();
    if (cs.editor == EditorKind::Text) {
        auto* edit = new QLineEdit(cs.designText, page);
        edit->setAlignment(Qt::AlignCenter);
        if (cs.maxLength > 0) edit->setMaxLength(cs.maxLength);
        KeyFilter::Install(edit, cs.keys, [this] { CommitText(grid_->Col()); });
        return edit;
    }
    auto* combo = new QComboBox(page);
    combo->addItems(cs.items);
    // activated fires for the operator's choice and not for setCurrentIndex, so PlaceEditor can
    // preset the item without committing it.
    connect(combo, &QComboBox::activated, this,
            [this](int item) { CommitPick(grid_->Col(), item); });
    if (cs.editor == EditorKind::TypedList) {
        // This has to come first: it creates the line edit that the connections below use.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Without a completer, typed text is not completed to a similar list item, so Enter
        // commits what was typed.
        combo->setCompleter(nullptr);
        if (!cs.items.isEmpty()) combo->setCurrentIndex(0);
        // An editable combo hands its keys to its line edit itself, so Enter is caught
        // on the combo.
        combo->installEventFilter(new KeyFilter(
            KeySet::Any, [this] { CommitTyped(grid_->Col()); }, combo));
        // textEdited reports typing but not setEditText, so placing the editor does not emit
        // Edited.
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, &CellEditing::Edited);
        // The combo would pick the item matching the typed text when it loses the focus
        // (as when the operator goes on to draw the selection) and commit it unasked;
        // only Enter and a pick from the list commit here.
        QObject::disconnect(combo->lineEdit(), SIGNAL(editingFinished()), combo, nullptr);
        QObject::disconnect(combo->lineEdit(), SIGNAL(returnPressed()), combo, nullptr);
    }
    return combo;
}

// Gives nullptr for a column outside the table as well as for one without an editor.
QWidget* CellEditing::Editor(int col) const {
    if (col < 0 || col >= static_cast<int>(spec_.columns.size())) return nullptr;
    const auto it = editors_.find(spec_.columns[static_cast<size_t>(col)].editorName);
    return it == editors_.end() ? nullptr : it->second;
}

// PlaceEditor refuses a disabled editor, so Fill uses this to keep editors from opening while it
// rewrites rows and tags.
void CellEditing::SetEditorsEnabled(bool enabled) {
    for (auto& [name, editor] : editors_)
        editor->setEnabled(enabled);
}

// Clearing placedCol_ matters as much as hiding: it makes late commits return early and stops
// Reposition from showing the editor again.
void CellEditing::HideEditors() {
    placedCol_ = -1;
    for (auto& [name, editor] : editors_)
        editor->hide();
}

void CellEditing::Layout(bool expanded) {
    expanded_ = expanded && !spec_.boxFields;
    // The count is clamped so that a value outside 0 to kBoxCount cannot produce a wrong number of
    // rows. In expanded mode with no working box the row count stays as it was.
    const int n = std::clamp<int>(ctx_.WorkingBoxCount, 0, kBoxCount);
    if (!expanded_) {
        grid_->SetRows(BoxRowCount(n));
    } else if (n >= 1) {
        grid_->SetRows(kExpandedRows);
    }
    ApplyGridLayout(*grid_, spec_.scrollRoom);
    // Runs after ApplyGridLayout, whose widths it takes as its starting point. In the bridge grid,
    // 900 twips per column become 1200 for the modulus and 600 for Poisson's ratio, so the total
    // is unchanged.
    if (spec_.adjustWidths) {
        std::vector<int> widths(static_cast<size_t>(grid_->Cols()));
        for (int c = 0; c < grid_->Cols(); ++c)
            widths[static_cast<size_t>(c)] = grid_->ColWidth(c);
        spec_.adjustWidths(widths);
        for (int c = 0; c < grid_->Cols(); ++c)
            grid_->SetColWidth(c, widths[static_cast<size_t>(c)]);
    }
    for (int c = 0; c < grid_->Cols(); ++c) {
        const ColumnSpec& cs = spec_.columns[static_cast<size_t>(c)];
        grid_->SetTextMatrix(
            0, c, expanded_ && !cs.expandedHeader.isEmpty() ? cs.expandedHeader : cs.header);
    }
    // Tag 0 maps to box -1 in TargetOf, so no row of the box grid accepts an edit until Fill has
    // tagged it.
    if (spec_.boxFields) {
        for (int r = 1; r < grid_->Rows(); ++r)
            grid_->SetRowData(r, 0);
    }
    grid_->SetCurrentCell(0, 0);
}

void CellEditing::WriteRow(int row, int boxNo, int entry) {
    const CellSource source{ctx_.BoxTable[static_cast<size_t>(boxNo)], boxNo, entry, expanded_};
    // The grid was created with one column per entry of spec_.columns, so the index is valid. A
    // column without a show function is left blank.
    for (int c = 0; c < grid_->Cols(); ++c) {
        const ColumnSpec& cs = spec_.columns[static_cast<size_t>(c)];
        grid_->SetTextMatrix(row, c, cs.show ? cs.show(source) : QString());
    }
}

void CellEditing::Fill(bool expanded, int chosenBox) {
    expanded_ = expanded && !spec_.boxFields;
    chosenBox_ = chosenBox;
    SetEditorsEnabled(false);
    grid_->SetCurrentCell(0, 0);
    // Fill sets the mode itself, so it also brings the corner header into line with it; the other
    // headers come from Layout.
    const ColumnSpec& label = spec_.columns.front();
    grid_->SetTextMatrix(
        0, 0, expanded_ && !label.expandedHeader.isEmpty() ? label.expandedHeader : label.header);
    int row = 1;
    if (!expanded_) {
        for (int jh = 0; jh < kBoxCount && row < grid_->Rows(); ++jh) {
            // Boxes that are not working are skipped without leaving a gap: if only boxes 0 and 2
            // have status 1, they fill rows 1 and 2 with tags 1 and 3.
            if (ctx_.BoxTable[static_cast<size_t>(jh)].Status != 1) continue;
            WriteRow(row, jh, 0);
            grid_->SetRowData(row++, jh + 1);
        }
    } else if (chosenBox >= 0 && chosenBox < kBoxCount) {
        for (int point = 1; point <= kBoxPoints && row < grid_->Rows(); ++point) {
            WriteRow(row, chosenBox, point - 1);
            grid_->SetRowData(row++, point);
        }
    }
    // Leftover rows are blanked and retagged so that neither texts nor targets of an earlier fill
    // remain.
    for (; row < grid_->Rows(); ++row) {
        for (int c = 0; c < grid_->Cols(); ++c)
            grid_->SetTextMatrix(row, c, QString());
        grid_->SetRowData(row, spec_.fillerTag);
    }
    SetEditorsEnabled(true);
    // Row 0 is not a data row, so this opens no editor although the editors are enabled again.
    grid_->SetCurrentCell(0, 0);
}

// Turns a row tag back into box and entries. In compact mode tag 3 means box index 2 and the value
// goes to entries 0 to kEditablePoints - 1, or to entry 0 alone in the box grid. In expanded mode
// tag 3 means entry 2 of the chosen box. The target is filled in even when the result is false, so
// callers must check the result first.
bool CellEditing::TargetOf(int row, Target& target) const {
    const int tag = grid_->RowData(row);
    if (!expanded_) {
        target = {tag - 1, 0, spec_.boxFields ? 0 : kEditablePoints - 1};
    } else {
        target = {chosenBox_, tag - 1, tag - 1};
        if (tag < 1 || tag > kBoxPoints) return false;
    }
    return target.box >= 0 && target.box < kBoxCount;
}

// In compact mode a valid tag is not enough: the row must also lie within the working box count.
bool CellEditing::IsDataRow(int row) const {
    Target target{};
    if (row < 1 || row >= grid_->Rows() || !TargetOf(row, target)) return false;
    return expanded_ || row <= ctx_.WorkingBoxCount;
}

// The selection may run either way: from column 4 back to column 2 it still spans 3.
bool CellEditing::SelectionSpans(int col) const {
    const int a = grid_->Col();
    const int b = grid_->ColSel();
    return std::min(a, b) <= col && col <= std::max(a, b);
}

void CellEditing::OnRowColChange() {
    HideEditors();
    const int col = grid_->Col();
    if (!IsDataRow(grid_->Row()) || !Editor(col)) return;
    PlaceEditor(col);
}

void CellEditing::PlaceEditor(int col) {
    QWidget* editor = Editor(col);
    if (!editor->isEnabled()) return;
    const EditorKind kind = spec_.columns[static_cast<size_t>(col)].editor;
    const int row = grid_->Row();
    const QRect cell = grid_->CellRect(row, col);
    int width = TwipsToPixels(grid_->ColWidth(col) - kEditorMargin);
    // A list is at least as wide as its longest item with the arrow beside it ("方式一"
    // in a narrow column), reaching over the next cell, or the one before at the edge.
    if (kind != EditorKind::Text) width = std::max(width, editor->sizeHint().width());
    // Keeps a wide list inside the grid: with the cell at 700, the right edge at 750 and a width
    // of 80, the editor starts at 670. The grid's own left edge wins if the list is wider than the
    // grid.
    const int left = std::max(grid_->x(), std::min(cell.left(), grid_->geometry().right() - width));
    const int height = kind == EditorKind::Text ? TwipsToPixels(grid_->RowHeight(row))
                                                : editor->sizeHint().height();
    editor->setGeometry(left, cell.top(), width, height);
    const QString text = grid_->TextMatrix(row, col);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // For a typed list the cell's text may match no item, so the text is set separately, after
        // the index, which would otherwise overwrite it.
        combo->setCurrentIndex(MatchingItem(*combo, text));
        if (kind == EditorKind::TypedList) combo->setEditText(text);
    }
    placedCol_ = col;
    editor->show();
    editor->raise();
    if (kind != EditorKind::List) editor->setFocus(Qt::OtherFocusReason);
}

// An editor follows its cell when the grid scrolls, and stays out of sight while the
// cell is.
void CellEditing::Reposition() {
    QWidget* editor = placedCol_ >= 0 ? Editor(placedCol_) : nullptr;
    if (!editor) return;
    const QRect cell = grid_->ViewportCellRect(grid_->Row(), placedCol_);
    // The whole cell must be visible; one cut off by the edge hides its editor. placedCol_ is
    // kept, so scrolling back shows it again.
    const bool inView = grid_->viewport()->rect().contains(cell);
    if (inView) editor->move(editor->x(), grid_->CellRect(grid_->Row(), placedCol_).top());
    editor->setVisible(inView);
}

// Writes one input to the selected data rows, skipping header and filler rows. The cell gets the
// text as entered, not the result of show: a correction typed as 1.50 reads "1.50" here and "1.5"
// after the next Fill. Any column with an editor needs a write function, since calling an empty
// std::function throws.
void CellEditing::WriteRows(int col, const CellInput& input, const QString& shown) {
    const ColumnSpec& cs = spec_.columns[static_cast<size_t>(col)];
    const int from = std::min(grid_->Row(), grid_->RowSel());
    const int to = std::max(grid_->Row(), grid_->RowSel());
    for (int row = from; row <= to; ++row) {
        Target target{};
        if (!IsDataRow(row) || !TargetOf(row, target)) continue;
        grid_->SetTextMatrix(row, col, shown);
        BoxParams& box = ctx_.BoxTable[static_cast<size_t>(target.box)];
        for (int entry = target.firstEntry; entry <= target.lastEntry; ++entry)
            cs.write(box, entry, input);
    }
}

void CellEditing::Refuse(int col, const QString& message) {
    if (spec_.refusal == RefusalStyle::HideAndInform) {
        HideEditors();
        panel_.ShowMessage({message, {}, MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok});
        return;
    }
    panel_.ShowMessage({message, {}, MsgIcon::Critical, MsgButtons::OkCancel, MsgAnswer::Ok});
    // The focus goes back to the editor once the message is closed, so the refused text can be
    // corrected in place.
    if (QWidget* editor = Editor(col)) editor->setFocus(Qt::OtherFocusReason);
}

void CellEditing::CommitText(int col) {
    auto* edit = qobject_cast<QLineEdit*>(Editor(col));
    if (!edit || placedCol_ != col || !IsDataRow(grid_->Row())) return;
    const ColumnSpec& cs = spec_.columns[static_cast<size_t>(col)];
    const CellInput input{edit->text().trimmed(), LeadingValue(edit->text()), -1};
    const QString refusal = cs.refuse ? cs.refuse(input) : QString();
    if (!refusal.isEmpty()) {
        Refuse(col, refusal);
        return;
    }
    if (!SelectionSpans(col)) return;
    // The rows must be written before the current cell is reset, because WriteRows reads the
    // selection from the grid.
    WriteRows(col, input, input.text);
    if (spec_.boxFields) {
        HideEditors();
    } else {
        grid_->SetCurrentCell(0, 0);
    }
    emit Edited();
}

// Commits a chosen item without calling the column's refuse function, so each item offered must be
// acceptable as it stands.
void CellEditing::CommitPick(int col, int item) {
    auto* combo = qobject_cast<QComboBox*>(Editor(col));
    if (!combo || placedCol_ != col || item < 0 || item >= combo->count()) return;
    const QString picked = combo->itemText(item);
    const CellInput input{picked.trimmed(), LeadingValue(picked), item};
    // Decided once, beforehand, because resetting the current cell below changes the row and
    // selection it depends on.
    const bool commits = IsDataRow(grid_->Row()) && SelectionSpans(col);
    if (commits) WriteRows(col, input, picked);
    // In the box grid a pick closes the editor even when nothing was written; in the other grids
    // the editor then stays open.
    if (commits || spec_.boxFields) {
        HideEditors();
        grid_->SetCurrentCell(0, 0);
    }
    if (commits) emit Edited();
}

// Typed text commits only while the selection stays within the editor's own column.
void CellEditing::CommitTyped(int col) {
    auto* combo = qobject_cast<QComboBox*>(Editor(col));
    if (!combo || placedCol_ != col || !IsDataRow(grid_->Row())) return;
    if (grid_->Col() != col || grid_->ColSel() != col) return;
    const QString typed = combo->currentText();
    const CellInput input{typed.trimmed(), LeadingValue(typed), -1};
    const ColumnSpec& cs = spec_.columns[static_cast<size_t>(col)];
    const QString refusal = cs.refuse ? cs.refuse(input) : QString();
    if (!refusal.isEmpty()) {
        Refuse(col, refusal);
        return;
    }
    WriteRows(col, input, input.text);
    // Moving to the header cell ends the edit, so the next value needs a newly chosen cell.
    grid_->SetCurrentCell(0, 0);
    emit Edited();
}

}  // namespace zt
