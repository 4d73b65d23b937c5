#include "platform/help_viewer.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>

#include "platform/help_file.h"
#include "platform/metrics.h"

namespace tav::platform {
namespace {

const char kScheme[] = "help";

QString Q(const std::string& s) { return QString::fromStdString(s); }

QUrl PageUrl(const std::string& target) { return QUrl(Q(std::string(kScheme) + ":/" + target)); }

// The page id of a help URL: its path without the leading "/".
std::string PageOf(const QUrl& url) {
  QString path = url.path();
  while (path.startsWith('/')) path.remove(0, 1);
  return path.toStdString();
}

// Serves the pages of the help file to the browser, which resolves links against the
// page it shows and keeps the history of back and forward.
class HelpBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  void SetFile(const HelpFile* file) { file_ = file; }

  QVariant loadResource(int type, const QUrl& name) override {
    if (type != QTextDocument::HtmlResource || file_ == nullptr) return QTextBrowser::loadResource(type, name);
    const HelpPage* page = file_->Page(PageOf(name));
    if (page == nullptr) page = file_->Page(HelpFile::kContentsPage);
    return page != nullptr ? QVariant(Q(page->html)) : QVariant();
  }

 private:
  const HelpFile* file_ = nullptr;
};

HelpViewerHooks gHooks;

// The window the viewer belongs to: it closes with it.
QWidget* MainParent() { return gHooks.owner ? gHooks.owner() : nullptr; }

class HelpView : public QWidget {
 public:
  HelpView() : QWidget(MainParent(), Qt::Window) {
    setObjectName("HelpWindow");
    // Keys typed here are the help window's own, not the main window's accelerators.
    setProperty("tavOwnKeys", true);
    resize(720, 520);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    contents_ = new QPushButton(this);
    back_ = new QPushButton(this);
    forward_ = new QPushButton(this);
    for (QPushButton* b : {contents_, back_, forward_}) buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    auto* split = new QSplitter(this);
    auto* left = new QWidget(split);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    search_ = new QLineEdit(left);
    search_->setObjectName("HelpSearch");
    index_ = new QListWidget(left);
    index_->setObjectName("HelpIndex");
    leftLayout->addWidget(search_);
    leftLayout->addWidget(index_);
    browser_ = new HelpBrowser(split);
    browser_->setObjectName("HelpPage");
    browser_->setOpenLinks(false);
    browser_->document()->setDefaultStyleSheet(
        "pre, code { font-family: 'Liberation Mono', monospace; } th { text-align: left; padding-right: 8px; }");
    split->addWidget(left);
    split->addWidget(browser_);
    split->setStretchFactor(1, 3);
    layout->addWidget(split);

    connect(contents_, &QPushButton::clicked, this, [this] { Go(HelpFile::kContentsPage); });
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { Follow(link); });
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl&) { PageShown(); });
    connect(browser_, &QTextBrowser::historyChanged, this, [this] { PageShown(); });
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { Narrow(text); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { OpenItem(index_->currentItem()); });
    connect(index_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { OpenItem(item); });
    connect(index_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { OpenItem(item); });
  }

  // Takes the file (read again when it changed on disc); false when it is no help file.
  bool Load(const std::string& path) {
    QFileInfo info(Q(path));
    if (!info.isFile()) return false;
    const QDateTime modified = info.lastModified();
    if (file_ && path == path_ && modified == modified_) return true;
    std::optional<HelpFile> file = HelpFile::Read(path);
    if (!file) return false;
    file_ = std::move(file);
    path_ = path;
    modified_ = modified;
    browser_->SetFile(&*file_);
    browser_->clearHistory();
    contents_->setText(Q(file_->Label("contents")));
    back_->setText(Q(file_->Label("back")));
    forward_->setText(Q(file_->Label("forward")));
    search_->setPlaceholderText(Q(file_->Label("search")));
    index_->clear();
    for (const auto& [term, page] : file_->Index()) {
      auto* item = new QListWidgetItem(Q(term), index_);
      item->setData(Qt::UserRole, Q(page));
    }
    index_->sortItems();
    Narrow(search_->text());
    return true;
  }

  // Shows the page the request asks for.
  void Open(HelpRequest request, uint32_t context) {
    switch (request) {
      case HelpRequest::kContext: Go(file_->TargetOfContext(context)); break;
      case HelpRequest::kUsingHelp:
        Go(file_->Page(HelpFile::kUsingHelpPage) != nullptr ? HelpFile::kUsingHelpPage : HelpFile::kContentsPage);
        break;
      default: Go(HelpFile::kContentsPage); break;
    }
    Present(request == HelpRequest::kPartialKey);
  }

  void Go(const std::string& target) {
    browser_->setSource(PageUrl(target));
    PageShown();
  }

  void Present(bool search) {
    PlaceOverModalDialog();
    if (!placed_) {
      // The first time beside the main window's top left, as a window of its own.
      placed_ = true;
      if (gHooks.firstPlace) {
        move(gHooks.firstPlace());
      } else if (QWidget* main = MainParent()) {
        move(main->geometry().topLeft() + QPoint(48, 48));
      }
    }
    if (over_ != nullptr) KeepClearOf(over_);
    show();
    raise();
    activateWindow();
    if (search) {
      search_->setFocus();
      search_->selectAll();
    } else {
      browser_->setFocus();
    }
  }

  std::string Page() const {
    const QUrl url = browser_->source();
    std::string page = PageOf(url);
    if (url.hasFragment()) page += "#" + url.fragment().toStdString();
    return page;
  }

 protected:
  // Letters typed over the page go to the search field, so the index narrows as one
  // types wherever the focus is; Escape closes the window.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      hide();
      return;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint()) {
      search_->setFocus();
      search_->insert(text);
      return;
    }
    QWidget::keyPressEvent(event);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The dialog the window was put over ends: the window goes back to the main window.
    if (watched == over_ && event->type() == QEvent::Hide) {
      over_->removeEventFilter(this);
      over_ = nullptr;
      const bool shown = isVisible();
      const QRect place = geometry();
      setParent(MainParent(), Qt::Window);
      setGeometry(place);
      if (shown) show();
    }
    return QWidget::eventFilter(watched, event);
  }

 private:
  void PlaceOverModalDialog() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == over_ || modal == this) return;
    if (over_ != nullptr) over_->removeEventFilter(this);
    over_ = modal;
    const QRect place = geometry();
    setParent(modal, Qt::Window);
    setGeometry(place);
    modal->installEventFilter(this);
  }

  // The window stays above the dialog it was put over, and that dialog stays open for the
  // user to go on with: the window moves beside it, to the first side of right, left,
  // below and above where the screen has room for it whole, else to the side with the
  // most room, made narrower (or lower) to fit, but never below a readable size; where
  // even that does not fit, it stays where it is.
  void KeepClearOf(QWidget* dialog) {
    const QRect box = dialog->frameGeometry();
    // This window's frame, before it has one, is taken to be as the dialog's.
    auto marginsOf = [](const QWidget* w) {
      const QRect outer = w->frameGeometry(), inner = w->geometry();
      return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                      outer.bottom() - inner.bottom());
    };
    const QMargins frame = isVisible() && frameGeometry() != geometry() ? marginsOf(this) : marginsOf(dialog);
    const QRect outer = geometry().marginsAdded(frame);
    if (!outer.intersects(box)) return;
    // A gap from the screen's edges too: the frame of a window that can be resized may be
    // a little wider than the dialog's.
    constexpr int kGap = 8;
    const QRect room = metrics::WorkArea().adjusted(kGap, kGap, -kGap, -kGap);
    constexpr int kLeastWidth = 360, kLeastHeight = 240;
    const int roomRight = room.right() - box.right() - kGap, roomLeft = box.left() - room.left() - kGap;
    const int roomBelow = room.bottom() - box.bottom() - kGap, roomAbove = box.top() - room.top() - kGap;
    // The other axis: as the dialog's, moved into the screen.
    auto along = [](int start, int length, int first, int last) {
      return std::max(first, std::min(start, last - length + 1));
    };
    // A side: its room across, and where the window goes there at a given size.
    struct Side {
      bool horizontal;
      int room;
      std::function<QPoint(QSize)> place;
    };
    auto beside = [&](int x, QSize z) { return QPoint(x, along(box.top(), z.height(), room.top(), room.bottom())); };
    auto level = [&](int y, QSize z) { return QPoint(along(box.left(), z.width(), room.left(), room.right()), y); };
    const Side sides[] = {
        {true, roomRight, [&](QSize z) { return beside(box.right() + 1 + kGap, z); }},
        {true, roomLeft, [&](QSize z) { return beside(box.left() - kGap - z.width(), z); }},
        {false, roomBelow, [&](QSize z) { return level(box.bottom() + 1 + kGap, z); }},
        {false, roomAbove, [&](QSize z) { return level(box.top() - kGap - z.height(), z); }},
    };
    QSize size = outer.size();
    // Beside the dialog its height must fit the screen, below or above it its width.
    const bool fitsAlong[2] = {size.width() <= room.width(), size.height() <= room.height()};
    auto across = [&](const Side& side) { return side.horizontal ? size.width() : size.height(); };
    const Side* chosen = nullptr;
    for (const Side& side : sides) {
      if (fitsAlong[side.horizontal] && across(side) <= side.room) {
        chosen = &side;
        break;
      }
    }
    if (chosen == nullptr) {
      for (bool horizontal : {true, false}) {
        const Side* most = horizontal ? (roomRight >= roomLeft ? &sides[0] : &sides[1])
                                      : (roomBelow >= roomAbove ? &sides[2] : &sides[3]);
        if (fitsAlong[horizontal] && most->room >= (horizontal ? kLeastWidth : kLeastHeight)) {
          chosen = most;
          if (horizontal) size.setWidth(most->room);
          else size.setHeight(most->room);
          break;
        }
      }
    }
    if (chosen == nullptr) return;
    const QPoint at = chosen->place(size);
    setGeometry(QRect(at, size).marginsRemoved(frame));
  }

  void Follow(const QUrl& link) {
    if (link.scheme() == "copy") {
      if (gHooks.copyLink) gHooks.copyLink(link.path(QUrl::FullyDecoded));
      return;
    }
    browser_->setSource(link.isRelative() ? browser_->source().resolved(link) : link);
    PageShown();
  }

  void Narrow(const QString& text) {
    const QString wanted = text.trimmed();
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < index_->count(); ++i) {
      QListWidgetItem* item = index_->item(i);
      const bool match = wanted.isEmpty() || item->text().startsWith(wanted, Qt::CaseInsensitive);
      item->setHidden(!match);
      if (match && first == nullptr) first = item;
    }
    index_->setCurrentItem(first);
    if (first != nullptr) index_->scrollToItem(first);
  }

  void OpenItem(QListWidgetItem* item) {
    if (item == nullptr || item->isHidden()) return;
    Go(item->data(Qt::UserRole).toString().toStdString());
  }

  // The title names the page shown, and the index marks its term (the first one that
  // leads to it, of those the search field leaves), or none.
  void PageShown() {
    UpdateTitle();
    const QString shown = Q(Page());
    const QString page = Q(PageOf(browser_->source()));
    QListWidgetItem* current = index_->currentItem();
    auto leadsHere = [&](const QListWidgetItem* item, const QString& target) {
      return item != nullptr && !item->isHidden() && item->data(Qt::UserRole).toString() == target;
    };
    if (leadsHere(current, shown)) return;
    QListWidgetItem* found = nullptr;
    for (const QString& target : {shown, page}) {
      for (int i = 0; i < index_->count() && found == nullptr; ++i) {
        if (leadsHere(index_->item(i), target)) found = index_->item(i);
      }
      if (found != nullptr) break;
    }
    if (found == nullptr && leadsHere(current, page)) return;
    index_->setCurrentItem(found);
    if (found != nullptr) index_->scrollToItem(found);
    else index_->clearSelection();
  }

  void UpdateTitle() {
    if (!file_) return;
    std::string page = PageOf(browser_->source());
    const HelpPage* shown = file_->Page(page);
    QString title = Q(file_->Label("title"));
    if (shown != nullptr && !shown->title.empty()) title += " – " + Q(shown->title);
    setWindowTitle(title);
  }

  QPushButton* contents_;
  QPushButton* back_;
  QPushButton* forward_;
  QLineEdit* search_;
  QListWidget* index_;
  HelpBrowser* browser_;
  std::optional<HelpFile> file_;
  std::string path_;
  QDateTime modified_;
  QPointer<QWidget> over_;
  bool placed_ = false;
};

QPointer<HelpView> gView;

}  // namespace

bool ShowHelpViewer(const std::string& file, HelpRequest request, uint32_t context, const HelpViewerHooks& hooks) {
  gHooks = hooks;
  if (!gView) gView = new HelpView();
  if (!gView->Load(file)) {
    // A window that never showed a file is no use to keep.
    if (!gView->isVisible()) delete gView.data();
    return false;
  }
  gView->Open(request, context);
  return true;
}

void CloseHelpViewer() {
  if (gView) delete gView.data();
}

QWidget* HelpViewerWidget() { return gView.data(); }

std::string HelpViewerPage() { return gView ? gView->Page() : std::string(); }

}  // namespace tav::platform
