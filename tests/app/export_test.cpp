// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "app/list_box.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "document/picture_document.h"
#include "document_peer.h"
#include "files/area_image.h"
#include "files/picture_source.h"
#include "files/png_file.h"
#include "files/svg_recorder.h"
#include "params/example_log.h"

namespace curvarium {
namespace {

using Kind = RecordingMessageBoxes::Kind;

struct Program {
  Program() {
    form.SetFileDialogs(dialogs);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) qFatal("the main window was not shown");
  }
  RecordingMessageBoxes messages;
  ScriptedFileDialogs dialogs;
  TForm1 form{messages};
  ProgramState& state = DocumentPeer::State(form.document());

  void Generate(int type, int scheme, const EditTexts& texts) {
    form.ListBox1->SetItemIndex(type);
    form.ListBox2->SetItemIndex(scheme);
    form.aaa->setText(QString::fromStdString(texts.a));
    form.bbb->setText(QString::fromStdString(texts.b));
    form.ccc->setText(QString::fromStdString(texts.c));
    form.ddd->setText(QString::fromStdString(texts.d));
    form.mmm->setText(QString::fromStdString(texts.m));
    form.nnn->setText(QString::fromStdString(texts.n));
    form.Button3->click();
  }
  // A pile of two generations on a cleared area, one of them in random colours, the second
  // starting its first line from the pen where the first left it.
  void DrawPile() {
    // This picture is drawn only to be cleared by Button7. The pile then starts with the next
    // generation, and nothing from before the clear belongs in an export.
    Generate(kHopalong, 0, {"1", "2", "0", "1", "10", "500"});
    form.Button7->click();
    Generate(kHopalong, 2, {"0.5", "6", "1.95", "1", "4", "3000"});
    Generate(kHypocycloid, 1, {"47", "23", "1.2", "7", "1.0", "40"});
  }
};

// An unreadable file gives a marker text instead of an empty string, so a missing export cannot
// pass for an empty one.
std::string Contents(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<cannot be read>";
  return file.readAll().toStdString();
}

// The first entry with the key wins. A missing key gives a marker that no expected line equals, so
// the comparison fails and shows why.
std::string TextOf(const std::vector<PngText>& texts, const std::string& key) {
  for (const PngText& text : texts) {
    if (text.key == key) return text.text;
  }
  return "<missing>";
}

}  // namespace

class ExportTest : public QObject {
  Q_OBJECT

 private slots:
  void pngHoldsTheAreaAsShownAndItsRecord();
  void svgHoldsTheDrawingOfThePile();
  void plotterSvgIsTheRenderersOfThePile();
  void exportsWhileAViewIsShown();
  void cancelledOrFailedExportLeavesNoFile();
};

void ExportTest::pngHoldsTheAreaAsShownAndItsRecord() {
  QTemporaryDir folder;
  Program program;
  program.DrawPile();
  const QString path = folder.filePath("pile.png");
  // The answer is the path as the dialog would return it, in the byte encoding the file system
  // uses.
  program.dialogs.answers = {QFile::encodeName(path).toStdString()};
  program.form.ExportPngAction()->trigger();

  QVERIFY(program.messages.boxes.empty());
  // The inner parentheses keep the commas between the braces from being read as separate macro
  // arguments. Comparing the whole list also proves that exactly one question was asked.
  QVERIFY(
      (program.dialogs.questions ==
       std::vector<SaveQuestion>{{"Export PNG", "curvarium.png", "PNG pictures (*.png)", "png"}}));
  // The picture is decoded from the written file, so the checks below cover the file itself and
  // not only the data handed to the writer.
  const DecodedPng png = DecodePng(Contents(path));
  QVERIFY(png.image == AreaImage(program.state.surface));
  // The record line describes the whole pile, while the text line below it is made from
  // state.params alone.
  QCOMPARE(TextOf(png.texts, kPngRecordKey), WriteRecordLine(program.state.pile));
  QCOMPARE(TextOf(png.texts, kPngTextKey), ExampleLogLine(program.state.params));
}

// What the window drew since the last "Clear", watched as it drew, is what the SVG holds.
void ExportTest::svgHoldsTheDrawingOfThePile() {
  QTemporaryDir folder;
  Program program;
  // These are the steps of DrawPile written out, because the recorder has to start between the
  // clear and the first generation of the pile.
  program.Generate(kHopalong, 0, {"1", "2", "0", "1", "10", "500"});
  program.form.Button7->click();
  std::string drawn;
  {
    // The inner block ends the recorder's life before the export starts, so the export runs
    // without it. Its document must be taken inside the block, after both generations.
    SvgRecorder watching(program.state);
    program.Generate(kHopalong, 2, {"0.5", "6", "1.95", "1", "4", "3000"});
    program.Generate(kHypocycloid, 1, {"47", "23", "1.2", "7", "1.0", "40"});
    drawn = watching.Document(ExampleLogLine(program.state.params),
                              WriteRecordLine(program.state.pile));
  }
  const QString path = folder.filePath("pile.svg");
  program.dialogs.answers = {QFile::encodeName(path).toStdString()};
  program.form.ExportSvgAction()->trigger();

  QVERIFY(program.messages.boxes.empty());
  QCOMPARE(program.dialogs.questions.at(0).suffix, std::string("svg"));
  // The export happens after the drawing is over, yet it must match byte for byte what was
  // recorded live, including the random colours and the pen position carried from one generation
  // to the next.
  QCOMPARE(Contents(path), drawn);
}

// The window's plotter SVG is the one a document drawing the window's record again writes, as
// the renderer does with --from.
void ExportTest::plotterSvgIsTheRenderersOfThePile() {
  QTemporaryDir folder;
  Program program;
  program.Generate(kHypocycloid, 1, {"47", "23", "1.2", "7", "1.0", "40"});
  program.Generate(kHopalong, 2, {"0.5", "6", "1.95", "1", "4", "3000"});
  const QString path = folder.filePath("pile.plot.svg");
  program.dialogs.answers = {QFile::encodeName(path).toStdString()};
  program.form.ExportPlotterSvgAction()->trigger();

  QVERIFY(program.messages.boxes.empty());
  QCOMPARE(program.dialogs.questions.at(0).suffix, std::string("plot.svg"));
  PictureDocument again;
  QCOMPARE(again.Replay(program.state.pile).outcomes.size(), std::size_t{2});
  const std::string expected = again.FileBytes(PictureFormat::kPlotterSvg);
  QCOMPARE(Contents(path), expected);
  QVERIFY(expected.find("inkscape:groupmode=\"layer\"") != std::string::npos);
}

// Zoomed in, the PNG holds the area as shown under the record with the view, and the SVGs hold
// the whole drawing, as at the default view.
void ExportTest::exportsWhileAViewIsShown() {
  QTemporaryDir folder;
  Program program;
  program.DrawPile();
  auto exported = [&](QAction* action, const QString& name) {
    const QString path = folder.filePath(name);
    program.dialogs.answers = {QFile::encodeName(path).toStdString()};
    action->trigger();
    return Contents(path);
  };
  const std::string svg = exported(program.form.ExportSvgAction(), "whole.svg");
  const std::string plotter = exported(program.form.ExportPlotterSvgAction(), "whole.plot.svg");

  QVERIFY(program.form.GoToView(ViewTexts{"100", "150", "300", "350", 401, 401}));
  QCOMPARE(exported(program.form.ExportSvgAction(), "zoomed.svg"), svg);
  QCOMPARE(exported(program.form.ExportPlotterSvgAction(), "zoomed.plot.svg"), plotter);
  const DecodedPng png = DecodePng(exported(program.form.ExportPngAction(), "zoomed.png"));
  QVERIFY(program.messages.boxes.empty());
  QVERIFY(png.image == AreaImage(program.state.surface));
  const std::string record = TextOf(png.texts, kPngRecordKey);
  QCOMPARE(record, WriteRecordLine(program.state.pile));
  QVERIFY(record.find("view=100:150:300:350:401x401") != std::string::npos);
}

void ExportTest::cancelledOrFailedExportLeavesNoFile() {
  QTemporaryDir folder;
  Program program;
  program.DrawPile();

  // No answer has been scripted, which stands for a cancelled dialog: the question is asked, but
  // no message follows.
  program.form.ExportPngAction()->trigger();
  QCOMPARE(program.dialogs.questions.size(), std::size_t{1});
  QVERIFY(program.messages.boxes.empty());

  struct Case {
    std::string target;
    std::string error;
  };
  // One target lies in a folder that does not exist, the other is the folder itself, so the two
  // cases fail for different reasons.
  const std::string missing = folder.filePath("missing/pile.png").toStdString();
  const std::string folder_name = folder.path().toStdString();
  const Case cases[] = {
      {missing, "cannot write " + missing + ": No such file or directory"},
      {folder_name, "cannot write " + folder_name + ": Is a directory"},
  };
  for (const Case& c : cases) {
    // Boxes add up over the exports, so they are emptied for each case to make the count of one
    // mean this case.
    program.messages.boxes.clear();
    program.dialogs.answers = {c.target};
    program.form.ExportSvgAction()->trigger();
    QCOMPARE(program.messages.boxes.size(), std::size_t{1});
    QCOMPARE(program.messages.boxes[0].kind, Kind::kError);
    QCOMPARE(QString::fromStdString(program.messages.boxes[0].text),
             QString::fromStdString(c.error));
  }
  // Hidden entries are listed too, so a temporary file with a leading dot left by a failed write
  // would also be found.
  QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
           QStringList());
}

}  // namespace curvarium

QTEST_MAIN(curvarium::ExportTest)
#include "export_test.moc"
