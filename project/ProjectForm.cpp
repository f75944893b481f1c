// SPDX-License-Identifier: MIT
#include "project/ProjectForm.h"

#include "core/Globals.h"
#include "core/QtUserInterface.h"
#include "core/StringGrid.h"
#include "core/UserInterface.h"
#include "project/ProjectFile.h"
#include "project/ProjectNode.h"
#include "project/SequenceForm.h"
#include "project/TreeFile.h"
#include "workbench/Workbench.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <optional>

// Shows the open project as a tree of groups and sequences with a list or memo beside it, and
// turns edits there into changes of Project. Adding goes to Project first, which answers with the
// sorted index at which the node is then inserted, so tree rows and Project indices stay equal;
// the other methods depend on that. FLoading silences the tree's signals while it is emptied or
// filled, and FListedGroup points to the node whose sequences the list holds. Opening runs from
// the settings through the grid and the layout to the tree; saving first collects the grid and the
// layout back into Project.Settings.
TformProject *formProject = nullptr;

namespace {

const char *const NewGroupCaption = "New group";

// The last part of the path: "/data/set1/a.seq" gives "a.seq". A name that ends in a separator
// gives an empty string.
std::string nameWithoutFolder(const std::string &fileName) {
  return std::filesystem::path(fileName).filename().string();
}

// The panel belongs to `parent`. Its layout is a QHBoxLayout, which the constructor relies on when
// it casts layout() to add a stretch.
QWidget *bar(QWidget *parent) {
  auto *panel = new QWidget(parent);
  auto *layout = new QHBoxLayout(panel);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  return panel;
}

} // namespace

// Builds the widgets, connects them and opens a project last, since opening fills the grid, moves
// the splitter and selects in the tree.
TformProject::TformProject(QWidget *parent, const std::string &projectFile) : TChildForm(parent) {
  formProject = this;
  setWindowTitle(QStringLiteral("Untitled"));
  setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_DirIcon));

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControlProject = new QTabWidget(this);
  layout->addWidget(PageControlProject);
  TabSheetSequences = new QWidget;
  TabSheetProjectProperties = new QWidget;
  PageControlProject->addTab(TabSheetSequences, tr("Sequences"));
  PageControlProject->addTab(TabSheetProjectProperties, tr("Project Properties"));

  // Sequences: the tree on the left, the list or the memo on the right.
  auto *sequencesLayout = new QVBoxLayout(TabSheetSequences);
  sequencesLayout->setContentsMargins(2, 2, 2, 2);
  Splitter1 = new QSplitter(Qt::Horizontal, TabSheetSequences);
  // Dragging the handle can't fold either side away to nothing.
  Splitter1->setChildrenCollapsible(false);
  sequencesLayout->addWidget(Splitter1);

  PanelSequence = new QWidget(Splitter1);
  auto *treeLayout = new QVBoxLayout(PanelSequence);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  treeLayout->setSpacing(0);
  PanelTopSequence = bar(PanelSequence);
  SpeedButtonInsertNode = new QToolButton(PanelTopSequence);
  SpeedButtonInsertNode->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  SpeedButtonInsertNode->setToolTip(tr("Insert group [Ins]"));
  SpeedButtonInsertNode->setAutoRaise(true);
  SpeedButtonDeleteNode = new QToolButton(PanelTopSequence);
  SpeedButtonDeleteNode->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
  SpeedButtonDeleteNode->setToolTip(
      tr("Delete [Del] selected Group OR Sequence - It doesn't delete file(s)"));
  SpeedButtonDeleteNode->setAutoRaise(true);
  PanelTopSequence->layout()->addWidget(SpeedButtonInsertNode);
  PanelTopSequence->layout()->addWidget(SpeedButtonDeleteNode);
  static_cast<QHBoxLayout *>(PanelTopSequence->layout())->addStretch();
  treeLayout->addWidget(PanelTopSequence);
  TreeViewObjects = new QTreeWidget(PanelSequence);
  TreeViewObjects->setColumnCount(1);
  TreeViewObjects->setHeaderHidden(true);
  TreeViewObjects->setSelectionMode(QAbstractItemView::SingleSelection);
  // The view starts no edit by itself; F2 in eventFilter() calls editItem().
  TreeViewObjects->setEditTriggers(QAbstractItemView::NoEditTriggers);
  treeLayout->addWidget(TreeViewObjects);

  auto *rightPane = new QWidget(Splitter1);
  auto *rightLayout = new QVBoxLayout(rightPane);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);

  PanelListView1 = new QWidget(rightPane);
  auto *listLayout = new QVBoxLayout(PanelListView1);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->setSpacing(0);
  PanelTopListView1 = bar(PanelListView1);
  ComboBox1 = new QComboBox(PanelTopListView1);
  ComboBox1->addItems({tr("List"), tr("Report")});
  ComboBox1->setCurrentIndex(0);
  PanelTopListView1->layout()->addWidget(ComboBox1);
  static_cast<QHBoxLayout *>(PanelTopListView1->layout())->addStretch();
  listLayout->addWidget(PanelTopListView1);
  ListView1 = new QTreeWidget(PanelListView1);
  ListView1->setColumnCount(4);
  ListView1->setHeaderLabels({tr("Sequence"), tr("File"), tr("Size"), tr("Date")});
  ListView1->setRootIsDecorated(false);
  ListView1->setUniformRowHeights(true);
  ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Otherwise the last visible column would be stretched and the widths set by fitColumns() would
  // not hold.
  ListView1->header()->setStretchLastSection(false);
  // Names of one batch differ at their end: a narrowed column keeps it.
  ListView1->setTextElideMode(Qt::ElideMiddle);
  listLayout->addWidget(ListView1);
  rightLayout->addWidget(PanelListView1);

  PanelMemo1 = new QWidget(rightPane);
  auto *memoLayout = new QVBoxLayout(PanelMemo1);
  memoLayout->setContentsMargins(0, 0, 0, 0);
  memoLayout->setSpacing(0);
  PanelTopMemo1 = new QLabel(PanelMemo1);
  PanelTopMemo1->setTextFormat(Qt::PlainText);
  PanelTopMemo1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  PanelTopMemo1->setMargin(4);
  memoLayout->addWidget(PanelTopMemo1);
  Memo1 = new QPlainTextEdit(PanelMemo1);
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memoLayout->addWidget(Memo1);
  rightLayout->addWidget(PanelMemo1);
  // List panel and memo panel share this pane; ListView1Memo1Update() shows one and hides the
  // other.
  PanelMemo1->hide();

  // When the window grows or shrinks, the right-hand pane takes the difference and the tree keeps
  // its width.
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({FPanelSequenceWidth, 1000});

  // Project Properties: one row per property, names fixed, values editable.
  auto *propertiesLayout = new QVBoxLayout(TabSheetProjectProperties);
  propertiesLayout->setContentsMargins(2, 2, 2, 2);
  sgProjectProperties = new TStringGrid(TabSheetProjectProperties);
  propertiesLayout->addWidget(sgProjectProperties);
  sgProjectProperties->SetColCount(2);
  // The heading row and the three properties; setPropertyValue() adds rows when more names come.
  sgProjectProperties->SetRowCount(4);
  sgProjectProperties->SetFixedRows(1);
  sgProjectProperties->SetFixedCols(1);
  sgProjectProperties->SetEditing(true);
  // At least the designed widths, wider where this font needs it.
  sgProjectProperties->setColumnWidth(
      0, std::max({85, fontMetrics().horizontalAdvance(QStringLiteral("Project Name")) + 16,
                   fontMetrics().horizontalAdvance(QStringLiteral("Default Path")) + 16}));
  sgProjectProperties->setColumnWidth(1, 644);

  connect(TreeViewObjects, &QTreeWidget::itemSelectionChanged, this, &TformProject::TreeViewObjectsChange);
  connect(TreeViewObjects, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) {
    // Nodes that change during a load come from Project, so there is nothing to pass back to it.
    if (FLoading)
      return;
    // A caption edited in place. Each caption is one line of the tree file,
    // read back trimmed: a pasted line break or leading TAB would turn it
    // into other lines there.
    std::string caption = ss(item->text(0));
    std::replace_if(
        caption.begin(), caption.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    caption = TTreeFile::Trim(caption);
    // The corrected text is put into the item, which raises itemChanged again; that second call
    // finds nothing to correct and does the rename, so this one stops. A pasted "Set\r\nB" becomes
    // "Set  B", one blank for each of the two characters.
    if (qs(caption) != item->text(0)) {
      item->setText(0, qs(caption));
      return;
    }
    // The indices are taken before the tree is sorted, while the node still stands where Project
    // has the entry under its old caption.
    if (QTreeWidgetItem *group = item->parent())
      Project.RenameSequence(groupIndex(group), static_cast<std::size_t>(group->indexOfChild(item)), caption);
    else
      Project.RenameGroup(groupIndex(item), caption);
    // Project has sorted its entries during the rename; the rows must follow, or later indices
    // would point to other entries.
    TreeViewObjects->sortItems(0, Qt::AscendingOrder);
  });
  connect(SpeedButtonInsertNode, &QToolButton::clicked, this, [this] { AddGroup(NewGroupCaption); });
  connect(SpeedButtonDeleteNode, &QToolButton::clicked, this, &TformProject::DeleteSelectedNode);
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TformProject::ComboBox1Change);
  connect(Splitter1, &QSplitter::splitterMoved, this, [this] {
    // The last known width stays if the splitter reports no sizes. currentLayout() stores this
    // field, not the widget's width.
    FPanelSequenceWidth = Splitter1->sizes().value(0, FPanelSequenceWidth);
    Modified = true;
  });
  connect(sgProjectProperties, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { sgProjectPropertiesDblClick(row); });
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &TformProject::ListView1DblClick);
  TreeViewObjects->installEventFilter(this);
  ListView1->installEventFilter(this);
  // The grid's cell editors appear here; what is typed into them is a change.
  sgProjectProperties->viewport()->installEventFilter(this);
  // Index 0 was set before the signal was connected, so the look of the list mode is applied by
  // hand once.
  ComboBox1Change();

  // The window joins the workbench before a project is opened, because applyLayout() moves and
  // resizes whatever frameWindow() finds around it.
  if (Workbench()) {
    // The project file keeps no height; this one fits the default main window.
    Workbench()->AddChild(this, false)->resize(500, 400);
  }
  // A project named by the caller has to exist. If it can't be opened, the default layout is
  // applied; its tree width of -1 leaves the splitter alone.
  if (projectFile.empty())
    OpenProjectDefault();
  else if (!OpenProject(projectFile, true))
    applyLayout(TRecProjectLayout()); // the windows stand where a new project puts them
}

// A later window may have taken over the global pointer; that one is left in place.
TformProject::~TformProject() {
  if (formProject == this)
    formProject = nullptr;
}

// --- questions of the commands ---

TProjectNode *TformProject::selectedNode() const {
  // Goes by the selection, not by the current item, as Qt can have a current item that isn't
  // selected. The cast holds because the tree is filled with TProjectNode items.
  const QList<QTreeWidgetItem *> items = TreeViewObjects->selectedItems();
  return items.isEmpty() ? nullptr : static_cast<TProjectNode *>(items.first());
}

// A sequence gives its parent, a group gives itself and null stays null, so the result of
// selectedNode() can be passed in unchecked.
TProjectNode *TformProject::groupOf(TProjectNode *node) const {
  return node && node->parent() ? static_cast<TProjectNode *>(node->parent()) : node;
}

// The index Project finds is used directly as the row. Of several groups with the same caption it
// is the first.
TProjectNode *TformProject::findGroup(const std::string &caption) const {
  const std::optional<std::size_t> group = Project.FindGroup(caption);
  return group ? static_cast<TProjectNode *>(TreeViewObjects->topLevelItem(static_cast<int>(*group)))
               : nullptr;
}

// `group` must be a top-level item of the tree: for another item Qt answers -1, which the cast
// would turn into a huge index. Qt asks for a non-const pointer here, hence the const_cast.
std::size_t TformProject::groupIndex(const QTreeWidgetItem *group) const {
  return static_cast<std::size_t>(TreeViewObjects->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(group)));
}

TProject::TSelection TformProject::selection() const {
  TProject::TSelection selection;
  // The list's lines are the listed group's sequences, in order.
  if (!ListView1->isHidden() && FListedGroup) {
    selection.ListedGroup = groupIndex(FListedGroup);
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
      if (ListView1->topLevelItem(i)->isSelected())
        selection.Lines.push_back(static_cast<std::size_t>(i));
  }
  // With the second sequence of the first group selected, Group is 0 and Sequence is 1. With the
  // group itself selected, Sequence stays unset.
  if (TProjectNode *node = selectedNode()) {
    TProjectNode *group = groupOf(node);
    selection.Group = groupIndex(group);
    if (node->IsSequence())
      selection.Sequence = static_cast<std::size_t>(group->indexOfChild(node));
  }
  return selection;
}

std::vector<std::string> TformProject::getSelectedFiles() const { return Project.SelectedFiles(selection()); }

// For a selected sequence this is the caption of its group; without a selection it is empty.
std::string TformProject::getSelectedGroup() const {
  TProjectNode *group = groupOf(selectedNode());
  return group ? ss(group->text(0)) : std::string();
}

std::vector<std::string> TformProject::getGroupsList() const { return Project.GroupCaptions(); }

// An unknown caption gives the same empty list as a group without sequences.
std::vector<std::string> TformProject::getGroupSequenceList(const std::string &groupCaption) const {
  const std::optional<std::size_t> group = Project.FindGroup(groupCaption);
  return group ? Project.GroupFiles(*group) : std::vector<std::string>();
}

// With `select` this is more than a question: the group found becomes the current item, and the
// selection signal then refreshes the right-hand pane.
bool TformProject::groupExists(const std::string &groupCaption, bool select) {
  TProjectNode *group = findGroup(groupCaption);
  if (group && select)
    TreeViewObjects->setCurrentItem(group);
  return group != nullptr;
}

// Read from the grid, so a folder chosen there counts before the project is saved.
std::string TformProject::getDefaultPath() const { return getPropertyValue("Default Path"); }

// --- changes ---

QTreeWidgetItem *TformProject::AddGroup(const std::string &caption) {
  auto *node = new TProjectNode(qs(caption));
  // Project inserts by caption and returns the index, which is where the node must go for rows and
  // indices to match.
  TreeViewObjects->insertTopLevelItem(static_cast<int>(Project.AddGroup(caption)), node);
  // The new group becomes the selection, so a following AddSequence() puts its sequence there.
  TreeViewObjects->setCurrentItem(node);
  return node;
}

// The sequence goes into the selected group or the group of the selected sequence, without a
// selection into the first group, and in an empty tree into a new one.
QTreeWidgetItem *TformProject::AddSequence(const std::string &caption, const std::string &fileName) {
  TProjectNode *group;
  if (TreeViewObjects->topLevelItemCount() == 0)
    group = static_cast<TProjectNode *>(AddGroup(NewGroupCaption));
  else if (TProjectNode *selected = selectedNode())
    group = groupOf(selected);
  else
    group = static_cast<TProjectNode *>(TreeViewObjects->topLevelItem(0));
  // Read after AddGroup() may have run, as the group has its final row by then.
  const std::size_t g = groupIndex(group);
  const std::size_t at = Project.AddSequence(g, caption, fileName);
  // The node is given the record Project holds for the new entry, looked up at the sorted index
  // `at`.
  auto *node = new TProjectNode(qs(caption), Project.Groups[g].Sequences[at].Rec);
  group->insertChild(static_cast<int>(at), node);
  // A group on show lists its new sequence at once; the list keeps its selection.
  if (group == FListedGroup && !FLoading) {
    // The list holds the group's sequences in tree order, so the child index is also the list row.
    // One row is inserted rather than the list rebuilt, which would lose its selection.
    ListView1->insertTopLevelItem(group->indexOfChild(node), listItem(node));
    fitColumns();
  }
  return node;
}

QTreeWidgetItem *TformProject::AddSequenceToGroup(const std::string &fileName,
                                                  const std::string &groupCaption) {
  // Selecting the group is what directs AddSequence() to it; AddGroup() selects its new group as
  // well.
  if (!groupExists(groupCaption, true))
    AddGroup(groupCaption);
  return AddSequence(nameWithoutFolder(fileName), fileName);
}

void TformProject::DeleteSelectedNode() {
  // Project is changed first, since the entry's indices come from the node's place in the tree and
  // are lost once it is taken out.
  TProjectNode *node = selectedNode();
  if (!node)
    return;
  // Nothing on disk goes.
  if (QTreeWidgetItem *group = node->parent())
    Project.RemoveSequence(groupIndex(group), static_cast<std::size_t>(group->indexOfChild(node)));
  else
    Project.RemoveGroup(groupIndex(node));
  // The list would still show the removed entry, and after a group is deleted FListedGroup would
  // point to freed memory. The check needs node->parent(), so it comes before the node leaves the
  // tree.
  if (node == FListedGroup || (node->IsSequence() && node->parent() == FListedGroup)) {
    ListView1->clear();
    FListedGroup = nullptr;
  }
  // Out of the tree first: the selection moves on while the node is still
  // whole, not while it is half destroyed.
  if (QTreeWidgetItem *parent = node->parent())
    parent->removeChild(node);
  else
    TreeViewObjects->takeTopLevelItem(TreeViewObjects->indexOfTopLevelItem(node));
  delete node;
  // The item Qt makes current after the removal need not be selected, but the commands go by the
  // selection.
  if (QTreeWidgetItem *current = TreeViewObjects->currentItem())
    current->setSelected(true);
  // If the last group was deleted, this puts a fresh "New group" into the tree.
  ListView1Memo1Update();
}

// --- the right-hand pane ---

QTreeWidgetItem *TformProject::listItem(const TProjectNode *node) const {
  const TSeqRec &rec = node->Rec();
  // The item has no owner until the caller inserts it into ListView1.
  auto *item = new QTreeWidgetItem;
  item->setText(0, node->text(0));
  item->setIcon(0, TProjectNode::SequenceIcon());
  item->setText(1, qs(rec.Path));
  // The name as stored, whatever bytes it holds.
  item->setData(1, Qt::UserRole, QByteArray::fromStdString(rec.Path));
  // A file that was not found has no size or date to show.
  item->setText(2, rec.Found ? QString::number(rec.Size) : QStringLiteral("?"));
  item->setText(3, rec.Found ? qs(DateTimeToStr(FileDateToDateTime(rec.FileDate))) : QStringLiteral("?"));
  item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

void TformProject::ListView1Memo1Update() {
  // An empty tree gets one group. AddGroup() selects it, which can run this method again through
  // the selection signal; that inner run finds a group and adds no other.
  if (TreeViewObjects->topLevelItemCount() == 0)
    AddGroup(NewGroupCaption);
  TProjectNode *node = selectedNode();
  // Without a selection the pane stays as it is.
  if (!node)
    return;
  status(0, "Project");
  if (!node->IsSequence()) {
    status(1, ss(node->text(0)));
    PanelMemo1->hide();
    PanelListView1->show();
    ListView1->clear();
    // Set together with the rows that follow, so AddSequence() and DeleteSelectedNode() know which
    // group the list stands for.
    FListedGroup = node;
    for (int i = 0; i < node->childCount(); ++i) {
      auto *sequence = static_cast<TProjectNode *>(node->child(i));
      status(2, ss(sequence->text(0)));
      ListView1->addTopLevelItem(listItem(sequence));
    }
    fitColumns();
  } else {
    const TSeqRec &rec = node->Rec();
    // The list is hidden, not emptied; FListedGroup still names its group, and AddSequence() goes
    // on inserting rows there.
    PanelListView1->hide();
    PanelMemo1->show();
    PanelTopMemo1->setText(node->text(0));
    QStringList lines{QStringLiteral("Sequence = ") + node->text(0),
                      QStringLiteral("File = ") + qs(rec.Path)};
    if (rec.Found) {
      lines << QStringLiteral("Size = %1 bytes").arg(rec.Size)
            << QStringLiteral("Date = ") + qs(DateTimeToStr(FileDateToDateTime(rec.FileDate)));
    } else
      lines << QStringLiteral("File NOT Found");
    Memo1->setPlainText(lines.join('\n'));
  }
  // The panels were in use just while the pane was filled. Text meant to stay has to be set after
  // this call, as OpenProject() does with its path note.
  for (int panel = 0; panel < 3; ++panel)
    status(panel, "");
}

void TformProject::TreeViewObjectsChange() {
  // During a load the tree is half built, and refreshing the pane from it could add a group in the
  // middle.
  if (FLoading)
    return;
  TProjectNode *node = selectedNode();
  status(2, node && node->IsSequence() ? node->Rec().Path : std::string());
  ListView1Memo1Update();
}

void TformProject::fitColumns() {
  // Captions and file names in full; the date at its designed width, or
  // what this font and date format need.
  if (ComboBox1->currentIndex() == 1) {
    ListView1->resizeColumnToContents(1);
    ListView1->resizeColumnToContents(3);
    // Contents 90 wide still get 140, contents 170 wide get 170.
    ListView1->setColumnWidth(3, std::max(140, ListView1->columnWidth(3)));
  } else {
    ListView1->resizeColumnToContents(0);
    ListView1->setColumnWidth(0, std::max(150, ListView1->columnWidth(0)));
  }
}

void TformProject::ComboBox1Change() {
  bool report = ComboBox1->currentIndex() == 1;
  ListView1->setHeaderHidden(!report);
  // Columns are shown or hidden before fitColumns() runs, so it measures the ones in use.
  for (int column = 1; column < 4; ++column)
    ListView1->setColumnHidden(column, !report);
  ListView1->setIconSize(report ? QSize(16, 16) : QSize(32, 32));
  // fitColumns() leaves columns 0 and 2 alone in the report, so their widths are set here; column
  // 0 may still have the list mode's width.
  if (report) {
    ListView1->setColumnWidth(0, 150);
    ListView1->setColumnWidth(2, 60);
  }
  fitColumns();
}

// Of several selected rows the topmost is opened and the others are ignored. The Enter key comes
// here too, through eventFilter().
void TformProject::ListView1DblClick() {
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
    if (ListView1->topLevelItem(i)->isSelected()) {
      // The file is named by the bytes listItem() stored with the row, not by the text shown.
      TformSequence::OpenInNewWindow(
          ListView1->topLevelItem(i)->data(1, Qt::UserRole).toByteArray().toStdString());
      return;
    }
}

// --- properties ---

std::string TformProject::getPropertyValue(const std::string &name) const {
  const QString text = qs(name);
  // The search includes the heading row, so "Name" gives "Value". A name that isn't in the grid
  // gives an empty string, just like a property without a value.
  for (int row = 0; row < sgProjectProperties->RowCount(); ++row)
    if (sgProjectProperties->Cells(0, row) == text)
      return ss(sgProjectProperties->Cells(1, row));
  return {};
}

// Uses the row that already has the name, else the first row without a name, else a new row at the
// end. In a cleared grid of four rows, four new names fill rows 0 to 3; a fifth gets row 4 and the
// row count becomes 5.
void TformProject::setPropertyValue(const std::string &name, const std::string &value) {
  const QString text = qs(name);
  int found = -1;
  for (int row = 0; row < sgProjectProperties->RowCount() && found < 0; ++row)
    if (sgProjectProperties->Cells(0, row) == text)
      found = row;
  for (int row = 0; row < sgProjectProperties->RowCount() && found < 0; ++row)
    if (sgProjectProperties->Cells(0, row).isEmpty())
      found = row;
  if (found < 0) {
    found = sgProjectProperties->RowCount();
    sgProjectProperties->SetRowCount(found + 1);
  }
  sgProjectProperties->SetCell(0, found, text);
  sgProjectProperties->SetCell(1, found, qs(value));
}

void TformProject::sgProjectPropertiesDblClick(int row) {
  // The other properties are edited in their cells and have no chooser.
  if (sgProjectProperties->Cells(0, row) != QStringLiteral("Default Path"))
    return;
  std::optional<std::string> folder =
      UI().ChooseFolder("Default Path", ss(sgProjectProperties->Cells(1, row)));
  // The chooser was cancelled: the old folder stays.
  if (!folder)
    return;
  sgProjectProperties->SetCell(1, row, qs(CleanFolder(*folder)));
}

// --- the project as a whole ---

void TformProject::clearProject() {
  // Clearing the tree changes its selection; the handlers must not react to nodes that are going
  // away.
  FLoading = true;
  Project.Groups.clear();
  TreeViewObjects->clear();
  ListView1->clear();
  // The node it pointed to went with the tree.
  FListedGroup = nullptr;
  Memo1->clear();
  PanelTopMemo1->clear();
  FLoading = false;
}

void TformProject::NewProject() {
  // ProjectFileName keeps the previous name; it is this title that makes isUntitled() true, so a
  // save asks for a name. SaveProjectAs() still starts in the previous project's folder.
  setWindowTitle(QStringLiteral("Untitled"));
  clearProject();
  sgProjectProperties->ClearAllCells();
  // setPropertyValue() may have added rows, so the grid returns to its first shape.
  sgProjectProperties->SetRowCount(4);
  sgProjectProperties->SetColCount(2);
  sgProjectProperties->SetFixedRows(1);
  sgProjectProperties->SetFixedCols(1);
  // The order of these calls fixes the rows: each name takes the first free one, so "Name" and
  // "Value" land in the heading row.
  setPropertyValue("Name", "Value");
  setPropertyValue("Project Name", "");
  setPropertyValue("Description", "");
  setPropertyValue("Default Path", "");
  // The emptied tree shows its one empty group, as a project file that does
  // not exist yet does.
  ListView1Memo1Update();
  // Comes last because filling the grid and adding the group are not the user's changes.
  Modified = false;
}

bool TformProject::OpenProject(const std::string &fileName, bool mustExist) {
  // The old project goes before the new one is read, so a failure does not bring it back.
  NewProject();
  // Made a full name first, because ResolveDefaultPath() below changes the current folder and a
  // relative name would then mean another file.
  const std::string full = TProjectFile::ExpandFileName(fileName);
  setWindowTitle(qs(nameWithoutFolder(full)));
  auto failed = [&](const std::string &what) {
    // The title already shows the file's name, so the empty ProjectFileName is what makes
    // isUntitled() true after a failure: a save then asks for a name instead of replacing a file
    // that was not fully read.
    ProjectFileName.clear();
    UI().ShowMessage("Error opening project " + full + ": " + what);
    return false;
  };

  std::error_code missing;
  // If the check itself fails, `missing` is set and the reading goes ahead, so that ReadSettings()
  // reports the problem.
  if (mustExist && !std::filesystem::exists(full, missing) && !missing)
    return failed("the project file \"" + full + "\" does not exist");
  // Reading keeps the present value for a missing key, so the defaults are restored first;
  // otherwise the previous project's values would remain.
  Project.Settings = TRecProjectSettings();
  // A file without a stored tree width thus keeps the width now in use.
  Project.Settings.Layout.PanelSequenceWidth = FPanelSequenceWidth;
  std::string error;
  ProjectFiles.Forget();
  // Both files are noted here because a save replaces both; SaveProject() asks MayReplace() about
  // the pair.
  ProjectFiles.Remember(full);
  ProjectFiles.Remember(TProjectFile::TreeFileName(full));
  if (TOutcome unread = Project.ReadSettings(full))
    return failed(unread->Message);
  const TRecProjectSettings &settings = Project.Settings;
  setPropertyValue("Project Name", settings.ProjectName);
  setPropertyValue("Description", settings.Description);
  // This also makes the returned folder the process's current folder.
  const std::string defaultPath = TProjectFile::ResolveDefaultPath(settings.DefaultPath, full);
  std::string pathNote;
  // A difference means the stored folder could not be entered. An empty value does not get this
  // far, as reading replaces it with the project file's folder.
  if (defaultPath != settings.DefaultPath) {
    UI().Beep();
    pathNote = "Default Path does not exist:\r\n" + settings.DefaultPath +
               "\r\n\r\nIt has been changed by: \r\n" + defaultPath;
    status(2, pathNote);
  }
  setPropertyValue("Default Path", defaultPath);
  applyLayout(settings.Layout);
  ProjectFileName = full;

  // When the tree file is faulty, the groups read before the fault stay on show, but failed()
  // takes the file name away again.
  if (!TreeViewLoadFromText(TProjectFile::TreeFileName(full), error))
    return failed(error);
  if (TreeViewObjects->topLevelItemCount() > 0)
    TreeViewObjects->setCurrentItem(TreeViewObjects->topLevelItem(0));
  // Needed for a tree file without groups, where nothing was selected and the one empty group has
  // yet to be added.
  ListView1Memo1Update();
  // The user hears the beep; the note says why.
  if (!pathNote.empty())
    status(2, pathNote);
  // Selecting and filling above are part of opening, not edits.
  Modified = false;
  return true;
}

// A bare name: OpenProject() takes it from the folder that is current at the time of the call.
bool TformProject::OpenProjectDefault() { return OpenProject("Quorvant.qvp"); }

bool TformProject::SaveProject(const std::string &fileName) {
  // The grid is where the properties are edited.
  TRecProjectSettings &settings = Project.Settings;
  settings.ProjectName = getPropertyValue("Project Name");
  settings.Description = getPropertyValue("Description");
  settings.DefaultPath = getPropertyValue("Default Path");
  settings.Layout = currentLayout();
  const std::string treeFile = TProjectFile::TreeFileName(fileName);
  // Asked before either file is written, so a refusal leaves both on disk as they were.
  if (!ProjectFiles.MayReplace({fileName, treeFile}, [](const std::string &q) { return UI().AskYesNo(q); }))
    return false;
  // A TOutcome holds a value when something failed, so the negation means success.
  const bool saved = !Project.Save(fileName);
  // Done after a failure as well: the project file is written first and may be new even though the
  // tree file could not be written.
  ProjectFiles.Remember(fileName);
  ProjectFiles.Remember(treeFile);
  if (!saved) {
    UI().ShowMessage("Error saving project " + fileName);
    return false;
  }
  setWindowTitle(qs(nameWithoutFolder(fileName)));
  return true;
}

// Two states count as untitled: a new project, known by its title, and a failed open, known by its
// empty file name.
bool TformProject::isUntitled() const {
  return windowTitle() == QStringLiteral("Untitled") || ProjectFileName.empty();
}

bool TformProject::SaveProjectAs() {
  TFileDialogOptions options;
  options.Title = "Save";
  if (!ProjectFileName.empty())
    options.InitialDir = TProjectFile::FolderOf(ProjectFileName);
  options.FileName = ProjectFileName;
  // A name typed without extension still makes a project file.
  options.DefaultSuffix = "qvp";
  TFileDialogResult chosen = UI().SaveFile(options);
  if (!chosen.Accepted())
    return false;
  const std::string fileName = chosen.Files.front();
  // A refusal here ends the command with nothing written.
  if (Workbench() && !Workbench()->SaveIfFileExists(fileName))
    return false;
  if (!SaveProject(fileName))
    return false;
  // Taken over after the save succeeded; until then the project keeps its old name.
  ProjectFileName = fileName;
  return true;
}

bool TformProject::TreeViewSaveAsText(const std::string &fileName) {
  // Writes the groups alone, with stored names worked out for the folder of `fileName`; the
  // project's own file name and settings are untouched.
  return !TTreeFile::Save(fileName, Project.TreeGroups(fileName));
}

// Returns false when the file is incomplete, with the reason in `error`; the groups read before
// the fault are still put into the tree. On success `error` is left alone.
bool TformProject::TreeViewLoadFromText(const std::string &fileName, std::string &error) {
  clearProject();
  // Set again because clearProject() has just reset it.
  FLoading = true;
  ListView1->hide();
  status(1, "Loading Group...");
  const TOutcome unread = Project.ReadTree(fileName);
  if (unread)
    error = unread->Message;
  const bool read = !unread;
  for (const TProjectGroup &group : Project.Groups) {
    status(2, group.Caption);
    // The group is filled before it joins the tree: one insertion for the
    // view instead of one per sequence, which counts in large groups.
    auto *node = new TProjectNode(qs(group.Caption));
    QList<QTreeWidgetItem *> sequences;
    sequences.reserve(static_cast<qsizetype>(group.Sequences.size()));
    for (const TProjectSequence &sequence : group.Sequences)
      sequences.append(new TProjectNode(qs(sequence.Caption), sequence.Rec));
    node->addChildren(sequences);
    // Project.Groups is already sorted, so appending in its order gives each group the row that
    // equals its index.
    TreeViewObjects->addTopLevelItem(node);
  }
  ListView1->show();
  status(1, "");
  status(2, "");
  FLoading = false;
  return read;
}

// --- layout ---

QWidget *TformProject::frameWindow() const {
  // Inside the workbench's MDI area it is the sub-window that has the position and size; elsewhere
  // the form itself does.
  if (auto *window = qobject_cast<QMdiSubWindow *>(parentWidget()))
    return window;
  return const_cast<TformProject *>(this);
}

void TformProject::applyLayout(const TRecProjectLayout &layout) {
  if (QMainWindow *main = Workbench() ? Workbench()->MainWindow() : nullptr) {
    // Position and size are set in the normal state and the stored state follows, so a maximized
    // window returns to the stored place when it is restored.
    main->setWindowState(Qt::WindowNoState);
    main->move(layout.MainLeft, layout.MainTop);
    main->resize(layout.MainWidth, layout.MainHeight);
    if (layout.MainWindowState == "Maximized")
      main->setWindowState(Qt::WindowMaximized);
    else if (layout.MainWindowState == "Minimized")
      main->setWindowState(Qt::WindowMinimized);
  }
  QWidget *frame = frameWindow();
  frame->move(layout.ProjectLeft, layout.ProjectTop);
  // The height stays as it is.
  frame->resize(layout.ProjectWidth, frame->height());
  if (layout.PanelSequenceWidth >= 0) {
    FPanelSequenceWidth = layout.PanelSequenceWidth;
    // The right side gets what is left: a splitter 500 wide with a stored 150 gives 150 and 350. A
    // stored width beyond the splitter's still leaves the right side a size of 1.
    Splitter1->setSizes({FPanelSequenceWidth, std::max(1, Splitter1->width() - FPanelSequenceWidth)});
  }
}

TRecProjectLayout TformProject::currentLayout() const {
  // Without a main window its fields keep the defaults of a new layout.
  TRecProjectLayout layout;
  if (const QMainWindow *main = Workbench() ? Workbench()->MainWindow() : nullptr) {
    QRect normal(main->pos(), main->size());
    // A maximized or minimized window is stored with the geometry it returns to: 700 by 500
    // maximized to 1920 by 1080 is saved as 700 by 500 with the state "Maximized".
    if ((main->isMaximized() || main->isMinimized()) && main->normalGeometry().isValid())
      normal = main->normalGeometry();
    layout.MainLeft = normal.x();
    layout.MainTop = normal.y();
    layout.MainWidth = normal.width();
    layout.MainHeight = normal.height();
    layout.MainWindowState = main->isMaximized() ? "Maximized" : main->isMinimized() ? "Minimized" : "Normal";
  }
  const QWidget *frame = frameWindow();
  layout.ProjectLeft = frame->x();
  layout.ProjectTop = frame->y();
  layout.ProjectWidth = frame->width();
  layout.ProjectHeight = frame->height();
  layout.PanelSequenceWidth = FPanelSequenceWidth;
  return layout;
}

void TformProject::status(int panel, const std::string &text) const {
  if (Workbench())
    Workbench()->StatusBar(panel, text);
}

// --- window events ---

bool TformProject::CloseQuery() {
  // True means that closing may go on.
  if (!Modified)
    return true;
  // A new project is saved under a name the user chooses, never over the
  // files of the project that was open before it.
  const bool untitled = isUntitled();
  switch (UI().AskYesNoCancel("Save changes to Project " +
                              (untitled ? std::string("Untitled") : ProjectFileName) + "?")) {
  // A save that fails or is cancelled returns false, so the window stays and the changes aren't
  // lost.
  case TAnswer::Yes: return untitled ? SaveProjectAs() : SaveProject(ProjectFileName);
  case TAnswer::No: return true;
  case TAnswer::Cancel: break;
  }
  return false;
}

void TformProject::showEvent(QShowEvent *event) {
  TChildForm::showEvent(event);
  // A spontaneous event comes from the window system, for example on restoring a minimized window;
  // rebuilding the list then would lose its selection.
  if (!event->spontaneous())
    ListView1Memo1Update();
}

void TformProject::closeEvent(QCloseEvent *event) {
  // The project window stays for the whole run; closing it puts it aside.
  event->ignore();
  // The event is ignored whatever the answer; CloseQuery() decides just whether the window is
  // minimized.
  if (CloseQuery())
    frameWindow()->showMinimized();
}

bool TformProject::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonDblClick && watched == sgProjectProperties->viewport()) {
    // The value cell of the Default Path row opens the chooser too, rather
    // than an editor in place.
    const int row = sgProjectProperties->rowAt(static_cast<QMouseEvent *>(event)->position().toPoint().y());
    // rowAt() gives -1 below the last row.
    if (row >= 0 && sgProjectProperties->Cells(0, row) == QStringLiteral("Default Path")) {
      sgProjectPropertiesDblClick(row);
      // Consumed, so the grid does not open its cell editor behind the chooser.
      return true;
    }
  } else if (event->type() == QEvent::ChildPolished && watched == sgProjectProperties->viewport()) {
    // At ChildPolished the editor is fully built, so the cast can recognise a QLineEdit.
    // textEdited comes from typing and not from setText(), so filling the editor with the old
    // value is no change.
    if (auto *editor = qobject_cast<QLineEdit *>(static_cast<QChildEvent *>(event)->child()))
      connect(editor, &QLineEdit::textEdited, this, [this] { Modified = true; });
  } else if (event->type() == QEvent::KeyRelease) {
    // Keys are handled on release and still passed on to the base class below.
    int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == TreeViewObjects) {
      if (key == Qt::Key_Insert)
        AddGroup(NewGroupCaption);
      else if (key == Qt::Key_Delete)
        DeleteSelectedNode();
      else if (key == Qt::Key_F2 && selectedNode())
        TreeViewObjects->editItem(selectedNode(), 0);
    } else if (watched == ListView1 && (key == Qt::Key_Return || key == Qt::Key_Enter))
      ListView1DblClick();
  }
  return TChildForm::eventFilter(watched, event);
}
