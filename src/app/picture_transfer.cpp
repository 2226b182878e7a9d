// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's exchange of pictures and parameters with other programs: the clipboard,
// dropped files and exported files.
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <new>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "document/picture_document.h"
#include "files/output_file.h"
#include "files/picture_source.h"

namespace curvarium {

namespace {

constexpr char kLineBreak = '\r';

std::string ByteText(const QString& text) {
  // Characters beyond one byte cannot stand in a record; they become "?" and fail to read.
  return text.toLatin1().toStdString();
}

// The first local file among the dragged addresses.
std::optional<QString> DroppedFile(const QMimeData& mime) {
  for (const QUrl& url : mime.urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return std::nullopt;
}

// A file read in pieces; a read error is raised as a SourceError that says why.
class QFileSource : public ByteSource {
 public:
  explicit QFileSource(QFile& file) : file_(file) {}

  std::size_t ReadSome(char* buffer, std::size_t size) override {
    const qint64 got = file_.read(buffer, static_cast<qint64>(size));
    if (got < 0) throw SourceError(file_.errorString().toStdString());
    return static_cast<std::size_t>(got);
  }

 private:
  QFile& file_;
};

}  // namespace

void TForm1::ExportPicture(PictureFormat format) {
  const SaveQuestion question =
      format == PictureFormat::kSvg
          ? SaveQuestion{"Export SVG", "curvarium.svg", "SVG drawings (*.svg)", "svg"}
      : format == PictureFormat::kPlotterSvg
          ? SaveQuestion{"Export Plotter SVG", "curvarium.plot.svg",
                         "Plotter SVG drawings (*.plot.svg)", "plot.svg"}
          : SaveQuestion{"Export PNG", "curvarium.png", "PNG pictures (*.png)", "png"};
  const std::optional<std::string> name = dialogs_->SaveFileName(question);
  if (!name) return;
  OutputFile file(*name);
  if (IsVectorFormat(format)) {
    // The drawing operations are those of the pile, drawn again from its record on a fresh area
    // with a recorder watching, as the renderer draws a record. The plotter SVG is the area at
    // 96 units per inch, as the renderer writes it without a paper size.
    document_.WriteWholeDrawing(format, file);
  } else {
    document_.WriteArea(format, file);
  }
  file.Commit();
}

void TForm1::CopyParameters() {
  const std::string line = document_.RecordLine();
  if (line.empty()) return;
  QGuiApplication::clipboard()->setText(QString::fromLatin1(line.data(), qsizetype(line.size())));
}

void TForm1::PasteParameters() {
  ShowParameters(ByteText(QGuiApplication::clipboard()->text()), "The clipboard");
}

void TForm1::ShowParameters(std::string_view text, const std::string& source) {
  ShowFoundParameters([text] { return FindParameters(text); }, source);
}

void TForm1::ShowFoundParameters(const std::function<std::optional<FoundParameters>()>& find,
                                 const std::string& source) {
  const std::string nothing = source + " holds no Curvarium parameters";
  std::optional<FoundParameters> found;
  try {
    found = find();
  } catch (const SourceError& error) {
    messages_.Information(nothing + kLineBreak + error.what());
    return;
  } catch (const std::bad_alloc&) {
    messages_.Information(source + " is too large for the memory available");
    return;
  }
  if (!found) {
    messages_.Information(nothing);
    return;
  }
  const GenerationRecord& last = found->record.generations.back();
  // Only indices that the lists hold are selected; a record holds no others.
  if (last.picture_type >= 0 && last.picture_type < ListBox1->count()) {
    ListBox1->SetItemIndex(last.picture_type);
    ListBox1Click();
  }
  if (last.color_scheme >= 0 && last.color_scheme < ListBox2->count()) {
    ListBox2->SetItemIndex(last.color_scheme);
  }
  ShowTexts(last.texts);
  armed_record_.reset();
  if (found->exact) armed_record_ = std::move(found->record);
}

void TForm1::ShowParametersOfFile(const QString& path) {
  const std::string name = QFileInfo(path).fileName().toStdString();
  QFile file(path);
  if (QFileInfo(path).isDir()) {
    messages_.Information(name + " holds no Curvarium parameters");
    return;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    messages_.Error("cannot read " + name + ": " + file.errorString().toStdString());
    return;
  }
  QFileSource source(file);
  ShowFoundParameters([&source] { return FindParameters(source); }, name);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData& mime = *event->mimeData();
  if (DroppedFile(mime) || mime.hasText()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QMimeData& mime = *event->mimeData();
  const std::optional<QString> file = DroppedFile(mime);
  if (!file && !mime.hasText()) return;
  const QString text = file ? QString() : mime.text();
  event->acceptProposedAction();
  // Boxes wait until the drop is over, so that the program it came from is not kept waiting.
  QTimer::singleShot(0, this, [this, file, text] {
    Guarded([&file, &text](TForm1* form) {
      if (file) {
        form->ShowParametersOfFile(*file);
      } else {
        form->ShowParameters(ByteText(text), "The dropped text");
      }
    });
  });
}

void TForm1::ReplayArmedRecord() {
  const PictureRecord record = std::move(*armed_record_);
  armed_record_.reset();
  // Every generation is read first, so that a refused one leaves the area as it is.
  for (const GenerationRecord& generation : record.generations) {
    const GenerationChoice choice{generation.picture_type, generation.color_scheme,
                                  generation.texts};
    if (document_.RefusalOf(choice)) {
      ReportOutcome(document_.Generate(choice));
      return;
    }
  }
  document_.Clear();
  ReportOutcome(document_.Draw(ReplaySteps(record), PileStop::kAtAnyError).Final());
}

}  // namespace curvarium
