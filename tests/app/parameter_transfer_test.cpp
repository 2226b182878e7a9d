// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "app/list_box.h"
#include "app/main_window.h"
#include "app/message_boxes.h"
#include "document_peer.h"
#include "drawing/colours.h"

namespace curvarium {
namespace {

using Kind = RecordingMessageBoxes::Kind;
using Boxes = std::vector<RecordingMessageBoxes::Box>;

// A shown window whose clock reads `time` at every reseed.
struct Program {
  explicit Program(std::uint32_t time = 45296789) : form(messages, [time] { return time; }) {
    form.SetFileDialogs(dialogs);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) qFatal("the main window was not shown");
  }
  RecordingMessageBoxes messages;
  ScriptedFileDialogs dialogs;
  TForm1 form{messages};
  ProgramState& state = DocumentPeer::State(form.document());

  // Choosing the type goes through the list's click handler, called directly because no mouse
  // event is sent. The texts are written after it, so they replace whatever the handler leaves in
  // the boxes.
  void Set(int type, int scheme, const EditTexts& texts) {
    form.ListBox1->SetItemIndex(type);
    form.ListBox1Click();
    form.ListBox2->SetItemIndex(scheme);
    form.aaa->setText(QString::fromStdString(texts.a));
    form.bbb->setText(QString::fromStdString(texts.b));
    form.ccc->setText(QString::fromStdString(texts.c));
    form.ddd->setText(QString::fromStdString(texts.d));
    form.mmm->setText(QString::fromStdString(texts.m));
    form.nnn->setText(QString::fromStdString(texts.n));
  }
  // Nothing is cleared before the press, so consecutive calls draw on top of each other and add to
  // the same pile.
  void Generate(int type, int scheme, const EditTexts& texts) {
    Set(type, scheme, texts);
    form.Button3->click();
  }
  // Something else on the area, another seed, other selections and texts.
  void DrawSomethingElse() { Generate(kHopalong, 2, {"2", "1", "0", "1", "10", "300"}); }
};

// The clipboard belongs to the whole process, not to a Program. That is how a copy in one window
// reaches another, and it also means that text left by one test is still there in the next.
void PutOnClipboard(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

// The defaulted comparison goes member by member and compares the texts as written, so "1" and
// "1.0" count as different.
struct Shown {
  int type;
  int scheme;
  EditTexts texts;
  bool operator==(const Shown&) const = default;
};
Shown WhatTheWindowShows(const TForm1& form) {
  return {form.ListBox1->ItemIndex(), form.ListBox2->ItemIndex(), form.Texts()};
}

struct Pile {
  const char* name;
  std::vector<std::pair<int, EditTexts>> generations;  // type and texts, under scheme `scheme`
  int scheme;
};

// Returns the full path. The file is closed when `file` goes out of scope, so the bytes are on
// disk before the caller drops the path.
QString WriteFile(const QTemporaryDir& folder, const QString& name, const std::string& bytes) {
  QFile file(folder.filePath(name));
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write a test file");
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  return file.fileName();
}

// Drags `mime` over the area and drops it there, as the window system delivers a drop; false
// when the window refuses the drag.
bool Drop(TForm1& form, const QMimeData& mime) {
  const QPoint at(200, 200);
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  // A window system delivers no drop to a window that refused the drag, so the drop event is sent
  // only after an accepted enter event. sendEvent returns after the handler has run, which makes
  // the flag valid here.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &drop);
  // Work that the drop handler may have queued runs now, so callers can check the window straight
  // away.
  QCoreApplication::processEvents();
  return drop.isAccepted();
}

// The path is not checked, so a file that does not exist can be dropped too.
bool DropFile(TForm1& form, const QString& path) {
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  return Drop(form, mime);
}

}  // namespace

// Qt Test runs each private slot as a test of its own. The slots share no members; each builds its
// own Program windows and compares what they show, which record is armed, what is drawn and which
// boxes appeared.
class ParameterTransferTest : public QObject {
  Q_OBJECT

 private slots:
  void copiedParametersDrawTheSamePictureInAnotherProgram();
  void pasteWithoutParametersChangesNothing();
  void refusedRecordWarnsOnGenerateAsTypedTextsWould();
  void examplesLogLineFillsTheBoxesWithoutSeeds();
  void changedBoxesDropThePastedSeeds();
  void keysCopyAndPasteOutsideTheBoxes();
  void droppedFilesAndTextFillTheWindowAsPasteDoes();
  void droppedFilesWithoutParametersChangeNothing();
};

void ParameterTransferTest::copiedParametersDrawTheSamePictureInAnotherProgram() {
  // The last pile has two generations, and the second has blank, padded and non-numeric texts that
  // must still generate without a warning. These have to come back character for character, not as
  // tidied numbers.
  const Pile piles[] = {
      {"random colours", {{kHopalong, {"0.5", "6", "1.95", "1", "4", "3000"}}}, 2},
      {"dragon curve", {{kDragonCurve, {"1.0", "1.0", "1.0", "1.0", "1.0", "3000"}}}, 2},
      {"graphtals fern", {{kGraphtals, {"1", "1.0", "1.0", "1.0", "1.0", "5000"}}}, 5},
      {"pile of two",
       {{kEpicycloid, {"5", "3", "1", "50", "1.0", "10"}},
        {kDragonCurve, {" 2", "", "x", "", "", " 2000"}}},
       0},
  };
  for (const Pile& pile : piles) {
    Program original(1000);
    // The pen and the seed are not where they were at start-up.
    original.DrawSomethingElse();
    // This press has to empty the pile: the size check below counts only the generations of this
    // case, not the one from DrawSomethingElse.
    original.form.Button7->click();
    for (const auto& [type, texts] : pile.generations) original.Generate(type, pile.scheme, texts);
    QVERIFY2(original.messages.boxes.empty(), pile.name);
    QCOMPARE(original.state.pile.generations.size(), pile.generations.size());
    QVERIFY(original.form.AreaMenu() != nullptr);
    original.form.CopyParametersAction()->trigger();

    // With a clock at 2000 instead of 1000, a paste that lost the seeds would draw random colours
    // from another seed.
    Program copy(2000);
    copy.DrawSomethingElse();
    copy.form.PasteParametersAction()->trigger();
    QVERIFY2(copy.messages.boxes.empty(), pile.name);
    QVERIFY2(WhatTheWindowShows(copy.form) == WhatTheWindowShows(original.form), pile.name);
    // The boxes can show one generation only, so the armed record is compared with the whole pile.
    QVERIFY2(copy.form.ArmedRecord() == original.state.pile, pile.name);
    // The panel follows the pasted type.
    QCOMPARE(copy.form.ddd->isHidden(), original.form.ddd->isHidden());
    QCOMPARE(copy.form.nnn->isHidden(), original.form.nnn->isHidden());

    copy.form.Button3->click();
    QVERIFY2(copy.messages.boxes.empty(), pile.name);
    // The copy already had another drawing on its area. Equal pixels therefore need the press to
    // start from a clean area and replay each generation, not to draw over what was there.
    QVERIFY2(copy.state.surface.pixels() == original.state.surface.pixels(), pile.name);
    QVERIFY2(copy.state.pile == original.state.pile, pile.name);
    // The record is used once; the next press draws on top as usual.
    QVERIFY(!copy.form.ArmedRecord());
  }
}

void ParameterTransferTest::pasteWithoutParametersChangesNothing() {
  struct Case {
    std::string clipboard;
    std::string box;
  };
  // An unknown record version gets the general sentence first and the reason after a carriage
  // return, all in one box.
  const Case cases[] = {
      {"hello", "The clipboard holds no Curvarium parameters"},
      {"", "The clipboard holds no Curvarium parameters"},
      {"curvarium-record/9 type=hopalong",
       "The clipboard holds no Curvarium parameters\rrecord version 9 is not known (this program "
       "reads version 1)"},
  };
  for (const Case& c : cases) {
    Program program;
    program.DrawSomethingElse();
    const Shown before = WhatTheWindowShows(program.form);
    // This is a copy of the pixels, so it keeps the picture from before the paste.
    const std::vector<Colour> picture = program.state.surface.pixels();
    PutOnClipboard(c.clipboard);
    program.form.PasteParametersAction()->trigger();
    QCOMPARE(program.messages.boxes.size(), std::size_t{1});
    QCOMPARE(program.messages.boxes[0].kind, Kind::kInformation);
    // Compared as QString so that a failure prints both texts.
    QCOMPARE(QString::fromStdString(program.messages.boxes[0].text), QString::fromStdString(c.box));
    QVERIFY(WhatTheWindowShows(program.form) == before);
    QVERIFY(program.state.surface.pixels() == picture);
    QVERIFY(!program.form.ArmedRecord());
  }
}

// Pasting does not judge the texts: M="0" and N="x" go into the boxes without a message, and the
// warning comes at the press, the same one that typing them gives.
void ParameterTransferTest::refusedRecordWarnsOnGenerateAsTypedTextsWould() {
  const EditTexts refused = {"1", "1", "1", "1", "0", "x"};
  PutOnClipboard(
      "curvarium-record/1 type=hopalong scheme=red a=\"1\" b=\"1\" c=\"1\" d=\"1\" M=\"0\" "
      "N=\"x\" start-seed=7 pen=400,401");
  Program pasted;
  pasted.DrawSomethingElse();
  pasted.form.PasteParametersAction()->trigger();
  QVERIFY(pasted.messages.boxes.empty());
  pasted.form.Button3->click();

  Program typed;
  typed.DrawSomethingElse();
  typed.Generate(kHopalong, 4, refused);

  QCOMPARE(pasted.messages.boxes.size(), std::size_t{1});
  QCOMPARE(pasted.messages.boxes[0].kind, Kind::kWarning);
  QVERIFY(pasted.messages.boxes == typed.messages.boxes);
  // Both programs have the same clock and the same earlier drawing, so the refused record's seed
  // and pen position must leave no trace in the picture or the pile.
  QVERIFY(pasted.state.surface.pixels() == typed.state.surface.pixels());
  QVERIFY(pasted.state.pile == typed.state.pile);
}

void ParameterTransferTest::examplesLogLineFillsTheBoxesWithoutSeeds() {
  // The first number is the type, the last the scheme and the one before it N, so this line gives
  // type 7, scheme 6 and N "3". The spaces are dropped but the six decimals stay. Of the two lines
  // on the clipboard the last one counts.
  const std::string line = "(7,  5.000000,  1.000000,  0.550000,  1.000000,  1.000000,       3,6),";
  PutOnClipboard("(0,  1.000000,  1.000000,  1.000000,  1.000000,  1.000000,    2000,0),\r\n" +
                 line + "\r\n");
  Program program;
  program.form.PasteParametersAction()->trigger();
  QVERIFY(program.messages.boxes.empty());
  const EditTexts texts = {"5.000000", "1.000000", "0.550000", "1.000000", "1.000000", "3"};
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  QVERIFY((WhatTheWindowShows(program.form) == Shown{kKochSnowflake, 6, texts}));
  QVERIFY(!program.form.ArmedRecord());
  program.form.Button3->click();
  QVERIFY(program.messages.boxes.empty());

  Program typed;
  typed.Generate(kKochSnowflake, 6, texts);
  QVERIFY(program.state.surface.pixels() == typed.state.surface.pixels());
}

// The seeds belong to the pasted texts: a box changed before "Generate!" draws as typed.
void ParameterTransferTest::changedBoxesDropThePastedSeeds() {
  Program original(1000);
  original.Generate(kDragonCurve, 5, {"1.0", "1.0", "1.0", "1.0", "1.0", "3000"});
  original.form.CopyParametersAction()->trigger();

  Program copy(2000);
  copy.form.PasteParametersAction()->trigger();
  QVERIFY(copy.form.ArmedRecord());
  // One text changes by one, from 3000 to 3001, which is enough to part the boxes from the record.
  copy.form.nnn->setText("3001");
  copy.form.Button3->click();
  QCOMPARE(copy.state.pile.generations.size(), std::size_t{1});
  // The single reseed is the copy's own clock, 2000; a seed kept from the paste would have come
  // from the original's 1000.
  QCOMPARE(copy.state.pile.generations[0].reseeds, std::vector<std::uint32_t>{2000});
  QVERIFY(!copy.form.ArmedRecord());
}

void ParameterTransferTest::keysCopyAndPasteOutsideTheBoxes() {
  Program original;
  original.Generate(kCorners, 1, {"13", "12", "1.0", "1.0", "1.0", "13"});
  original.form.activateWindow();
  // Key presses depend on focus, and a widget gets focus only in an active window.
  QVERIFY(QTest::qWaitForWindowActive(&original.form));
  original.form.CopyParametersAction()->trigger();
  const QString record = QGuiApplication::clipboard()->text();

  Program copy;
  copy.form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&copy.form));
  // In a box the keys paste the text into the box, as in any edit box.
  copy.form.aaa->setFocus();
  // Emptied first so that the box holds exactly the pasted record afterwards.
  copy.form.aaa->clear();
  QTest::keyClick(copy.form.aaa, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(copy.form.aaa->text(), record);
  QVERIFY(!copy.form.ArmedRecord());
  // From the list the same keys reach the window's paste, which also overwrites the record text
  // left in the first box.
  copy.form.ListBox2->setFocus();
  QTest::keyClick(copy.form.ListBox2, Qt::Key_V, Qt::ControlModifier);
  QVERIFY(copy.form.ArmedRecord() == original.state.pile);
  QVERIFY(WhatTheWindowShows(copy.form) == WhatTheWindowShows(original.form));
}

void ParameterTransferTest::droppedFilesAndTextFillTheWindowAsPasteDoes() {
  QTemporaryDir folder;
  Program original(1000);
  original.Generate(kEpicycloid, 1, {"5", "3", "1", "50", "1.0", "10"});
  original.Generate(kDragonCurve, 2, {"1.0", "1.0", "1.0", "1.0", "1.0", "2000"});
  original.form.CopyParametersAction()->trigger();
  const std::string record = QGuiApplication::clipboard()->text().toStdString();
  // With the clipboard empty, the drops below can succeed only through the data they carry.
  QGuiApplication::clipboard()->clear();
  const QString png = folder.filePath("pile.png");
  const QString svg = folder.filePath("pile.svg");
  // The answers are used in order, so the PNG export has to be triggered before the SVG export.
  original.dialogs.answers = {png.toStdString(), svg.toStdString()};
  original.form.ExportPngAction()->trigger();
  original.form.ExportSvgAction()->trigger();

  QMimeData text;
  text.setText(QString::fromStdString(record));
  struct Case {
    const char* name;
    QString file;  // empty: the record dropped as text
  };
  const Case cases[] = {
      {"record file", WriteFile(folder, "pile.txt", record + "\n")},
      {"exported PNG", png},
      {"exported SVG", svg},
      {"record as text", ""},
  };
  for (const Case& c : cases) {
    Program copy(2000);
    copy.DrawSomethingElse();
    QVERIFY2(c.file.isEmpty() ? Drop(copy.form, text) : DropFile(copy.form, c.file), c.name);
    QVERIFY2(copy.messages.boxes.empty(), c.name);
    // Each carrier, the exported pictures included, has to bring back both generations of the
    // pile.
    QVERIFY2(copy.form.ArmedRecord() == original.state.pile, c.name);
    QVERIFY2(WhatTheWindowShows(copy.form) == WhatTheWindowShows(original.form), c.name);
    copy.form.Button3->click();
    QVERIFY2(copy.state.surface.pixels() == original.state.surface.pixels(), c.name);
  }

  // A log gives its last line.
  const QString log =
      WriteFile(folder, "examples.txt",
                "(0,  1.000000,  1.000000,  1.000000,  1.000000,  1.000000,    2000,0),\r\n"
                "(7,  5.000000,  1.000000,  0.550000,  1.000000,  1.000000,       3,6),\r\n");
  Program program;
  QVERIFY(DropFile(program.form, log));
  QVERIFY(program.messages.boxes.empty());
  QVERIFY((
      WhatTheWindowShows(program.form) ==
      Shown{kKochSnowflake, 6, {"5.000000", "1.000000", "0.550000", "1.000000", "1.000000", "3"}}));
  QVERIFY(!program.form.ArmedRecord());
}

void ParameterTransferTest::droppedFilesWithoutParametersChangeNothing() {
  QTemporaryDir folder;
  QDir(folder.path()).mkdir("pictures");
  struct Case {
    QString path;
    RecordingMessageBoxes::Box box;
  };
  // A file or folder that holds no record gives an information box, while gone.txt, which is never
  // created, gives an error box with the system's reason.
  const Case cases[] = {
      {WriteFile(folder, "notes.txt", "hello\n"),
       {Kind::kInformation, "notes.txt holds no Curvarium parameters"}},
      {WriteFile(folder, "empty.png", ""),
       {Kind::kInformation, "empty.png holds no Curvarium parameters"}},
      {folder.filePath("pictures"), {Kind::kInformation, "pictures holds no Curvarium parameters"}},
      {folder.filePath("gone.txt"),
       {Kind::kError, "cannot read gone.txt: No such file or directory"}},
  };
  for (const Case& c : cases) {
    Program program;
    program.DrawSomethingElse();
    const Shown before = WhatTheWindowShows(program.form);
    // The drop is accepted even when nothing useful is in it: the window takes it because it is a
    // file and answers with a box.
    QVERIFY(DropFile(program.form, c.path));
    QCOMPARE(program.messages.boxes.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(program.messages.boxes[0].text),
             QString::fromStdString(c.box.text));
    QCOMPARE(program.messages.boxes[0].kind, c.box.kind);
    QVERIFY(WhatTheWindowShows(program.form) == before);
    QVERIFY(!program.form.ArmedRecord());
  }
  // Only files and text are taken.
  Program program;
  QMimeData image;
  // The pixels are never set, since only the kind of data matters here.
  image.setImageData(QImage(4, 4, QImage::Format_RGB32));
  QVERIFY(!Drop(program.form, image));
}

}  // namespace curvarium

// Supplies main() with the application object that the widgets need. The include after it brings
// in the generated code for the Q_OBJECT class, which is declared in this source file and not in a
// header.
QTEST_MAIN(curvarium::ParameterTransferTest)
#include "parameter_transfer_test.moc"
