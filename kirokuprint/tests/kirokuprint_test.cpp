#include "kirokuprint/handover.h"
#include "kirokuprint/pdftext.h"
#include "kirokuprint/printout.h"
#include "kirokuprint/previewdialog.h"
#include "kirokuprint/printdialog.h"
#include "kirokuprint/printrun.h"

#include "carelog/exportfile.h"
#include "platform/files.h"
#include "carelog/hokenexport.h"
#include "carelog/tests/visitfiles.h"
#include "platform/paths.h"
#include "testsupport/childrun.h"
#include "testsupport/tavortest.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <sys/stat.h>

using namespace kirokuprint;

namespace {

// Output of a poppler tool (pdfinfo, pdftotext); the test fails when the tool
// is missing (scripts/setup.sh installs poppler-utils).
QString poppler(const QString& tool, const QStringList& arguments)
{
    QProcess p;
    p.start(tool, arguments);
    EXPECT_TRUE(p.waitForFinished(-1) && p.exitCode() == 0) << tool.toStdString() << " is needed: poppler-utils";
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pageCount(const QString& pdf)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(poppler("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A text without its white space (pdftotext gives the ideographic space as
// a blank).
QString flat(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return QString(text).remove(space);
}

// The text layer of a page, as searching or copying the PDF finds it.
QString pageText(const QString& pdf, int page)
{
    const QString n = QString::number(page);
    // In drawing order, so that a wrapped cell reads as one text.
    const QString text = poppler("pdftotext", {"-f", n, "-l", n, "-raw", pdf, "-"});
    return flat(text);
}

bool landscape(const QString& pdf)
{
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(poppler("pdfinfo", {pdf}));
    return m.hasMatch() && m.captured(1).toDouble() > m.captured(2).toDouble();
}

class KirokuPrintTest : public TavorTest {
protected:
    void SetUp() override
    {
        TavorTest::SetUp();
        makeDataTree();
        plat::createFolder(tavor::kPrintFolder);
    }

    // Runs the print program with `arguments`; its exit code. With a
    // watchdog, a program still running after that many seconds (waiting for
    // an answer that nobody gives) is killed, and the test fails.
    int runProgram(const QStringList& arguments, QString* errors = nullptr, QString* output = nullptr,
                   int watchdogSeconds = -1)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TAVOR_DRIVES", plat::drivesFolder());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KIROKUPRINT_PROGRAM), arguments);
        if (!p.waitForFinished(watchdogSeconds < 0 ? -1 : watchdogSeconds * 1000)) {
            p.kill();
            p.waitForFinished(-1);
            ADD_FAILURE() << "kirokuprint " << arguments.join(u' ').toStdString() << " still ran after "
                          << watchdogSeconds << " s";
            return -1;
        }
        if (errors)
            *errors = QString::fromLocal8Bit(p.readAllStandardError());
        if (output)
            *output = QString::fromLocal8Bit(p.readAllStandardOutput());
        return p.exitCode();
    }
    QString pdfPath() const { return host("D:\\out.pdf"); }

    // The text of every page of a PDF, and the count of its pages.
    QStringList pagesOf(const QString& pdf)
    {
        QStringList pages;
        for (int p = 1, n = pageCount(pdf); p <= n; ++p)
            pages << pageText(pdf, p);
        return pages;
    }
    // Sets the print dialog to print to a file (whatever printers there are).
    static void toFile(QWidget* dialog)
    {
        auto* printers = dialog->findChild<QComboBox*>("printers");
        printers->setCurrentIndex(printers->count() - 1);
    }
    // Runs `steps` on the modal dialog that is open once the event loop runs.
    static void inModal(const std::function<void(QWidget*)>& steps)
    {
        QTimer::singleShot(0, [steps] {
            QWidget* dialog = QApplication::activeModalWidget();
            EXPECT_NE(dialog, nullptr);
            if (dialog)
                steps(dialog);
        });
    }
    // A visit of December 2019 whose findings memo has 121 lines.
    static carelog::VisitEntry longVisit()
    {
        carelog::VisitEntry e = visitfiles::Visit();
        QStringList memo;
        for (int n = 1; n <= 121; ++n)
            memo << QStringLiteral("所見%1行目").arg(n);
        e.memo = memo.join(u'\n');
        return e;
    }
};

} // namespace

TEST_F(KirokuPrintTest, QuotedFieldsOfTheHandOverComeBackWhole)
{
    const QString memo = QStringLiteral("発熱, 早退\r\n\"様子見\"");
    const QByteArray bytes = carelog::ExportFileBytes(
        {QStringLiteral("保健室利用記録・個票印刷,2019/12/05"), "1,1",
         carelog::ExportLine({"0001", QStringLiteral("通常"), " ", memo}), carelog::ExportLine({"0002", ""})});
    const auto h = ParseHandOver(bytes);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->kind, HandOver::Kind::Sheets);
    EXPECT_TRUE(h->preview);
    EXPECT_EQ(h->title, QStringLiteral("保健室利用記録・個票印刷"));
    EXPECT_EQ(h->date, "2019/12/05");
    ASSERT_EQ(h->lines.size(), 2);
    EXPECT_EQ(h->lines.at(0), QStringList({"0001", QStringLiteral("通常"), " ", memo}));
    EXPECT_EQ(h->lines.at(1), QStringList({"0002", ""}));

    for (const char* bad : {"", "title\r\n", "title\r\n2,0\r\n", "title\r\n\r\n"})
        EXPECT_FALSE(ParseHandOver(QByteArray(bad))) << bad;
}

TEST_F(KirokuPrintTest, TheMonthListPrintsInLandscapeWithItsTitlesOnEveryPage)
{
    for (int n = 1; n <= 40; ++n) {
        carelog::VisitEntry e = visitfiles::Visit();
        e.name = QStringLiteral("生徒%1").arg(n);
        if (n == 7)
            e.memo = QStringLiteral("長い所見：") + QString(QStringLiteral("頭が痛いと訴えて来室。")).repeated(12);
        visitfiles::WriteVisit("2019", n, e);
    }
    carelog::KirokuCache cache;
    const carelog::KitiranList list = carelog::BuildMonthList("2019", "12", carelog::ZigenTable{}, cache);
    ASSERT_EQ(carelog::ExportMonthList(carelog::kListPrint, tavor::kPrintHandOverPath, list,
                                       {"2019", QStringLiteral("12月"), "2019/12/05"})
                  .result,
              carelog::kExportWritten);

    ASSERT_EQ(runProgram({"--pdf", pdfPath(), host(tavor::kPrintHandOverPath)}), 0);
    const int pages = pageCount(pdfPath());
    ASSERT_GE(pages, 2);
    EXPECT_TRUE(landscape(pdfPath()));
    QString all;
    for (int p = 1; p <= pages; ++p) {
        const QString text = pageText(pdfPath(), p);
        EXPECT_TRUE(text.contains(QStringLiteral("整理番号"))) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("生徒情報/担任"))) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("%1/%2").arg(p).arg(pages))) << p;
        all += text;
    }
    EXPECT_TRUE(pageText(pdfPath(), 1).contains(QStringLiteral("2019年度12月の保健室利用記録一覧")));
    for (const QString& name : {QStringLiteral("生徒1"), QStringLiteral("生徒40"), QStringLiteral("[内科]頭痛/熱")})
        EXPECT_TRUE(all.contains(flat(name))) << name.toStdString();
    // The long findings are wrapped, not cut: their end is printed too.
    EXPECT_EQ(all.count(QStringLiteral("来室。")), 12 + 0);
}

TEST_F(KirokuPrintTest, EachMarkedVisitPrintsOnASheetOfItsOwn)
{
    carelog::VisitEntry a = visitfiles::Visit();
    a.memo = QStringLiteral("発熱, 早退\n保護者へ連絡");
    carelog::VisitEntry b = visitfiles::Visit("20191206", 5);
    b.name = QStringLiteral("石井　結衣");
    visitfiles::WriteVisit("2019", 1, a);
    visitfiles::WriteVisit("2019", 2, b);
    carelog::KirokuCache cache;
    carelog::KitiranList list = carelog::BuildMonthList("2019", "12", carelog::ZigenTable{}, cache);
    carelog::SetAllMarks(list, true);
    ASSERT_EQ(carelog::ExportKohyo(0, tavor::kPrintHandOverPath, list, "2019", "2019/12/07", carelog::ZigenTable{}, cache)
                  .result,
              carelog::kExportWritten);

    // Without a hand-over path the program prints the hand-over file.
    ASSERT_EQ(runProgram({"--pdf", pdfPath()}), 0);
    ASSERT_EQ(pageCount(pdfPath()), 2);
    EXPECT_FALSE(landscape(pdfPath()));
    const QString first = pageText(pdfPath(), 1);
    for (const QString& part : {QStringLiteral("保健室利用記録（個票）"), QStringLiteral("山田　太郎"),
                                QStringLiteral("2019/12/05(木)"), QStringLiteral("1年01組05席"), QStringLiteral("所見"),
                                QStringLiteral("発熱,早退"), QStringLiteral("保護者へ連絡"), QStringLiteral("1/2")})
        EXPECT_TRUE(first.contains(flat(part))) << part.toStdString();
    EXPECT_TRUE(pageText(pdfPath(), 2).contains(flat(QStringLiteral("石井　結衣"))));
}

TEST_F(KirokuPrintTest, EveryFailureIsToldExitsNonZeroAndWritesNoPdf)
{
    QString errors, output;
    EXPECT_EQ(runProgram({"--pdf", pdfPath(), host("C:\\TavorTmp\\none.$$$")}, &errors), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("印刷するデータが見つかりません！\nC:\\TavorTmp\\none.$$$\n")));
    writeBytes(tavor::kPrintHandOverPath, "title\r\n9,9\r\n");
    EXPECT_EQ(runProgram({"--pdf", pdfPath()}, &errors), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("印刷データの形式が正しくありません！\nC:\\TavorTmp\\tavorHokenkiroku.$$$\n")));
    // A hand-over without a line to print prints nothing: no empty PDF.
    writeBytes(tavor::kPrintHandOverPath,
               carelog::ExportFileBytes({QStringLiteral("保健室利用記録・個票印刷,2019/12/05"), "1,0"}));
    EXPECT_EQ(runProgram({"--pdf", pdfPath()}, &errors), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("印刷するデータがありません！\nC:\\TavorTmp\\tavorHokenkiroku.$$$\n")));
    EXPECT_FALSE(QFile::exists(pdfPath()));
    EXPECT_EQ(runProgram({"--bogus"}), 2);

    // A PDF that cannot be written leaves nothing behind, and no half file.
    writeBytes(tavor::kPrintHandOverPath,
               carelog::ExportFileBytes({QStringLiteral("保健室利用記録・個票印刷,2019/12/05"), "1,0", "0001"}));
    EXPECT_EQ(runProgram({"--pdf", host("D:\\none\\out.pdf")}, &errors, &output), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("PDFファイルを作成できませんでした！\nD:\\none\\out.pdf\n")));
    EXPECT_EQ(output, "");
    EXPECT_FALSE(QFile::exists(host("D:\\none")));
    // Written, the PDF is named as the user knows the path, also when it was
    // given in Windows form.
    EXPECT_EQ(runProgram({"--pdf", "D:\\out.pdf"}, &errors, &output), 0);
    EXPECT_EQ(output, QStringLiteral("D:\\out.pdf に出力しました。\n"));
    EXPECT_FALSE(errors.contains(QStringLiteral("できませんでした")));
    EXPECT_EQ(pageCount(pdfPath()), 1);
    EXPECT_TRUE(QDir(host("D:\\")).entryList(QDir::Hidden | QDir::Files).filter(".tmp").isEmpty());
}

TEST_F(KirokuPrintTest, AHandOverThatCannotBeReadIsToldOnStandardErrorWhenUnattended)
{
    // A pipe in place of the hand-over file: there, but no file to read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(host(tavor::kPrintHandOverPath)).constData(), 0600), 0);
    QString errors, output;
    EXPECT_EQ(runProgram({"--pdf", pdfPath()}, &errors, &output, 30), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("印刷するデータを読み込めません！\nC:\\TavorTmp\\tavorHokenkiroku.$$$\n")))
        << errors.toStdString();
    EXPECT_EQ(output, "");
    EXPECT_FALSE(QFile::exists(pdfPath()));
}

TEST_F(KirokuPrintTest, AMemoLongerThanAPageIsPrintedWholeInBothPrintModes)
{
    visitfiles::WriteVisit("2019", 1, longVisit());
    visitfiles::WriteVisit("2019", 2, visitfiles::Visit("20191206", 5));
    carelog::KirokuCache cache;
    carelog::KitiranList list = carelog::BuildMonthList("2019", "12", carelog::ZigenTable{}, cache);
    const auto checkWhole = [this](const QString& what, int minimumPages) {
        const QStringList pages = pagesOf(pdfPath());
        ASSERT_GE(pages.size(), minimumPages) << what.toStdString();
        const QString all = pages.join(QString());
        for (int n = 1; n <= 121; ++n)
            EXPECT_EQ(all.count(QStringLiteral("所見%1行目").arg(n)), 1) << what.toStdString() << " line " << n;
        // The page count counts every page.
        for (qsizetype p = 0; p < pages.size(); ++p)
            EXPECT_TRUE(pages.at(p).contains(QStringLiteral("%1/%2").arg(p + 1).arg(pages.size())))
                << what.toStdString() << " page " << p + 1;
    };

    // The list: the row goes on over the next pages, under the column titles.
    ASSERT_EQ(carelog::ExportMonthList(carelog::kListPrint, tavor::kPrintHandOverPath, list,
                                       {"2019", "12", "2019/12/05"})
                  .result,
              carelog::kExportWritten);
    ASSERT_EQ(runProgram({"--pdf", pdfPath()}), 0);
    checkWhole("list", 3);
    const QStringList listPages = pagesOf(pdfPath());
    for (const QString& page : listPages) {
        EXPECT_TRUE(page.contains(QStringLiteral("整理番号")));
        EXPECT_TRUE(page.contains(QStringLiteral("年月日曜"))); // as typed: no radical ⽉ or ⽇
    }
    // Each page the row goes on over names its visit: its number, marked as
    // going on, its data number and its pupil.
    const QString pupil = flat(QStringLiteral("10105:山田　太郎/20190005(1001:佐藤　一郎)"));
    EXPECT_EQ(listPages.first().count(pupil), 1);
    for (qsizetype p = 1; p < listPages.size(); ++p) {
        EXPECT_TRUE(listPages.at(p).contains(QStringLiteral("1続き"))) << p + 1;
        EXPECT_TRUE(listPages.at(p).contains(QStringLiteral("0001"))) << p + 1;
        EXPECT_TRUE(listPages.at(p).contains(pupil)) << p + 1;
    }
    EXPECT_TRUE(listPages.last().contains(QStringLiteral("所見121行目")));
    EXPECT_TRUE(listPages.last().contains(QStringLiteral("0002"))); // the next row follows

    // The sheets: the first visit's sheet goes on over pages that name it
    // again; the second visit starts a page of its own.
    carelog::SetAllMarks(list, true);
    ASSERT_EQ(carelog::ExportKohyo(0, tavor::kPrintHandOverPath, list, "2019", "2019/12/07", carelog::ZigenTable{}, cache)
                  .result,
              carelog::kExportWritten);
    ASSERT_EQ(runProgram({"--pdf", pdfPath()}), 0);
    checkWhole("sheets", 3);
    const QStringList sheetPages = pagesOf(pdfPath());
    EXPECT_TRUE(sheetPages.first().contains(flat(QStringLiteral("保健室利用記録（個票）"))));
    for (qsizetype p = 1; p + 1 < sheetPages.size(); ++p)
        EXPECT_TRUE(sheetPages.at(p).contains(flat(QStringLiteral("データ番号 0001　1年01組05席　山田　太郎（続き）"))))
            << p + 1;
    EXPECT_TRUE(sheetPages.at(sheetPages.size() - 2).contains(QStringLiteral("所見121行目")));
    EXPECT_TRUE(sheetPages.last().contains(QStringLiteral("データ番号")));
    EXPECT_TRUE(sheetPages.last().contains(QStringLiteral("0002")));
}

TEST_F(KirokuPrintTest, ThePdfsTextIsTheTextAsTyped)
{
    // Characters whose glyph the print's face shares with a character of a
    // lower code point: a Kangxi radical (⽉ ⽇ ⽬ ⾷ ⻑), 〜, ‧, ∕.
    carelog::VisitEntry e = visitfiles::Visit();
    e.name = QStringLiteral("月日　目食");
    e.memo = QStringLiteral("長い～・／方一立用");
    visitfiles::WriteVisit("2019", 1, e);
    carelog::KirokuCache cache;
    const carelog::KitiranList list = carelog::BuildMonthList("2019", "12", carelog::ZigenTable{}, cache);
    ASSERT_EQ(carelog::ExportMonthList(carelog::kListPrint, tavor::kPrintHandOverPath, list, {"2019", "12", "2019/12/05"})
                  .result,
              carelog::kExportWritten);
    ASSERT_EQ(runProgram({"--pdf", pdfPath()}), 0);
    const QString text = poppler("pdftotext", {"-raw", pdfPath(), "-"});
    for (const QString& typed : {QStringLiteral("月日"), QStringLiteral("目食"), QStringLiteral("長い～・／方一立用"),
                                 QStringLiteral("2019年度12月の保健室利用記録一覧"), QStringLiteral("年月日曜"),
                                 QStringLiteral("10:00～10:30")})
        EXPECT_TRUE(text.contains(typed)) << typed.toStdString() << "\n" << text.toStdString();
    const QRegularExpression radical(QStringLiteral("[\\x{2E80}-\\x{2FDF}]"));
    EXPECT_FALSE(text.contains(radical)) << text.toStdString();
    EXPECT_EQ(pageCount(pdfPath()), 1); // the mended text leaves the pages as they were
}

TEST_F(KirokuPrintTest, ToUnicodeMapsAreMendedInAnUpdateAppendedToThePdf)
{
    // A PDF in the form Qt writes, with a ToUnicode map in the three forms of
    // a CMap: single codes, codes with a list, consecutive codes.
    const QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                            "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
                            "4 beginbfrange\n<0001> <0001> <2F49>\n<0002> <0003> [<2F47> <301C> ]\n"
                            "<0010> <0019> <0030>\n<0020> <0021> <2F47>\nendbfrange\n"
                            "1 beginbfchar\n<0004> <0041>\nendbfchar\nendcmap\nend\nend\n";
    const QByteArray body = "%PDF-1.4\n1 0 obj\n<< /Type /Font /ToUnicode 2 0 R >>\nendobj\n2 0 obj\n<< /Length "
                            + QByteArray::number(cmap.size()) + " >>\nstream\n" + cmap + "\nendstream\nendobj\n";
    const QByteArray pdf = body + "xref\n0 3\n0000000000 65535 f \n0000000009 00000 n \n0000000063 00000 n \n"
                                  "trailer\n<<\n/Size 3 \n/Info 1 0 R\n/Root 1 0 R\n>>\nstartxref\n"
                           + QByteArray::number(body.size()) + " \n%%EOF\n";

    // 月 and 日 printed, and ～: the map names them for ⽉, ⽇ and 〜.
    const QByteArray mended = WithPrintedText(pdf, PrintedCharacters(QStringLiteral("月日～A0123456789"), PrintFaces()));
    ASSERT_TRUE(mended.startsWith(pdf)); // the file as written, and an update after it
    const QByteArray update = mended.mid(pdf.size());
    for (const char* entry : {"<0001> <6708>", "<0002> <65E5>", "<0003> <FF5E>", "<0004> <0041>", "<0010> <0030>",
                              "<0019> <0039>", "<0020> <65E5>", "<0021> <2F48>"})
        EXPECT_TRUE(update.contains(entry)) << entry << "\n" << update.constData();
    // The update's cross-reference: where it is, where the new map is, and
    // the one before it.
    const qsizetype xref = update.mid(update.lastIndexOf("startxref") + 10).trimmed().split('\n').first().toLongLong();
    EXPECT_EQ(mended.mid(xref, 5), "xref\n");
    const qsizetype object = mended.indexOf("\n2 1\n", xref) + 5;
    EXPECT_EQ(mended.mid(mended.mid(object, 10).toLongLong(), 8), "2 0 obj\n");
    EXPECT_TRUE(update.contains("/Root 1 0 R /Info 1 0 R /Prev " + QByteArray::number(body.size())));

    // Nothing to mend: the PDF as it was.
    EXPECT_EQ(WithPrintedText(pdf, PrintedCharacters(QStringLiteral("⽉⽇〜"), PrintFaces())), pdf);
}

TEST_F(KirokuPrintTest, ThePrintDialogChoosesAndTakesPdfFilesTheSuitesWay)
{
    visitfiles::WriteVisit("2019", 1, longVisit());
    carelog::KirokuCache cache;
    const carelog::KitiranList list = carelog::BuildMonthList("2019", "12", carelog::ZigenTable{}, cache);
    ASSERT_EQ(carelog::ExportMonthList(carelog::kListPrint, tavor::kPrintHandOverPath, list, {"2019", "12", "2019/12/05"})
                  .result,
              carelog::kExportWritten);
    plat::createFolder("D:\\import");
    const PrintRequest request{tavor::kPrintHandOverPath, {}};
    const QString proposed = QStringLiteral("D:\\2019年度12月の保健室利用記録一覧.pdf");

    // The output file starts as the print's name on the data drive, in
    // Windows form: printing to a file without "…" writes it there.
    inModal([&proposed](QWidget* dialog) {
        EXPECT_EQ(dialog->findChild<QLineEdit*>("filename")->text(), proposed);
        toFile(dialog);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(RunPrint(request), 0);
    EXPECT_EQ(takeMessages(), QStringList{proposed + QStringLiteral(" に出力しました。")});
    EXPECT_GE(pageCount(host(proposed)), 3);

    // "…" opens the suite's file dialog on that file; its choice shows in
    // Windows form.
    plat::DialogSeam::queueSaveFile(host("D:\\import\\chosen.pdf"));
    inModal([](QWidget* dialog) {
        dialog->findChild<QToolButton*>("fileBrowser")->click();
        EXPECT_EQ(dialog->findChild<QLineEdit*>("filename")->text(), "D:\\import\\chosen.pdf");
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(RunPrint(request), 0);
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("D:\\import\\chosen.pdf に出力しました。")});
    EXPECT_GE(pageCount(host("D:\\import\\chosen.pdf")), 3);
    QStringList proposedToChooser;
    for (const plat::ShownDialog& shown : plat::DialogSeam::takeShown()) {
        if (shown.kind == plat::ShownDialog::Kind::SaveFile)
            proposedToChooser << shown.proposed;
    }
    EXPECT_EQ(proposedToChooser, QStringList{host(proposed)});

    // A typed path into a folder that is not there is refused, naming the
    // folder; the dialog stays open.
    inModal([this](QWidget* dialog) {
        toFile(dialog);
        dialog->findChild<QLineEdit*>("filename")->setText("D:\\nofolder\\x.pdf");
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("フォルダ D:\\nofolder がありません。\nフォルダ名を確かめて下さい。")});
        EXPECT_EQ(dialog->findChild<QLineEdit*>("filename")->text(), "D:\\nofolder\\x.pdf");
        // A bare name is a file on the data drive.
        dialog->findChild<QLineEdit*>("filename")->setText("bare.pdf");
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(RunPrint(request), 0);
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("D:\\bare.pdf に出力しました。")});
    EXPECT_FALSE(QFile::exists(host("D:\\x.pdf")));
    EXPECT_FALSE(QFile::exists(host("D:\\nofolder")));

    // A typed Windows path is the file it names, through the OK button.
    inModal([](QWidget* dialog) {
        toFile(dialog);
        dialog->findChild<QLineEdit*>("filename")->setText("D:\\import\\typed.pdf");
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(RunPrint(request), 0);
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("D:\\import\\typed.pdf に出力しました。")});
    EXPECT_TRUE(QFile::exists(host("D:\\import\\typed.pdf")));
    EXPECT_FALSE(QFile::exists(plat::currentFolder() + "/D:\\import\\typed.pdf"));

    // A print that fails is told, exits non-zero and leaves no file.
    inModal([this](QWidget* dialog) {
        toFile(dialog);
        dialog->findChild<QLineEdit*>("filename")->setText("D:\\import\\gone.pdf");
        static_cast<QDialog*>(dialog)->accept();
        QDir(host("D:\\import")).removeRecursively();
    });
    EXPECT_EQ(RunPrint(request), 1);
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("PDFファイルを作成できませんでした！\nD:\\import\\gone.pdf")});
    EXPECT_FALSE(QFile::exists(host("D:\\import\\gone.pdf")));

    // Cancelled: nothing printed, nothing said.
    inModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_EQ(RunPrint(request), 0);

    // A printer that cannot start the print is told as well.
    QPrinter none(QPrinter::HighResolution);
    none.setOutputFormat(QPrinter::PdfFormat);
    const Printed printed = PrintHandOver(*LoadHandOver(tavor::kPrintHandOverPath).handOver, none);
    EXPECT_FALSE(printed.done);
    EXPECT_EQ(printed.message, QStringLiteral("印刷できませんでした！"));
}

TEST_F(KirokuPrintTest, ThePrintDialogSpeaksJapaneseWhateverTheDesktopsLanguage)
{
    if (!RunsInChildren(NonJapaneseDesktops()))
        return;
    // What a dialog says: its labels, buttons, group and tab titles, tips.
    const auto textsOf = [](const QWidget* dialog) {
        QStringList texts;
        for (const QWidget* w : dialog->findChildren<QWidget*>()) {
            if (const auto* label = qobject_cast<const QLabel*>(w))
                texts << label->text();
            if (const auto* button = qobject_cast<const QAbstractButton*>(w))
                texts << button->text();
            if (const auto* group = qobject_cast<const QGroupBox*>(w))
                texts << group->title();
            if (const auto* tabs = qobject_cast<const QTabWidget*>(w)) {
                for (int i = 0; i < tabs->count(); ++i)
                    texts << tabs->tabText(i);
            }
            texts << w->toolTip();
        }
        return texts;
    };
    QPrinter printer(QPrinter::HighResolution);
    PrintDialog dialog(&printer);
    dialog.show();
    QStringList texts = textsOf(&dialog);
    // Its property pages.
    inModal([&texts, &textsOf](QWidget* properties) {
        texts += textsOf(properties);
        static_cast<QDialog*>(properties)->reject();
    });
    dialog.findChild<QPushButton*>("properties")->click();
    EXPECT_TRUE(texts.contains(QStringLiteral("詳細設定"))) << texts.join(u'|').toStdString();
    // (PDF and OK are Japanese too.)
    static const QRegularExpression english(QStringLiteral("\\b(?!(PDF|OK)\\b)[A-Za-z]{2,}"));
    for (const QString& text : texts)
        EXPECT_FALSE(text.contains(english)) << text.toStdString();
}

TEST_F(KirokuPrintTest, TheProposedPdfIsNamedAfterThePrintOnTheDataDrive)
{
    const struct {
        QString docName;
        QString pdf;
    } cases[] = {
        {QStringLiteral("保健室利用記録・個票"), QStringLiteral("D:\\保健室利用記録・個票.pdf")},
        {QStringLiteral("2019年度1/2月の\\一覧:*?\"<>|"), QStringLiteral("D:\\2019年度1_2月の_一覧_______.pdf")},
        {QStringLiteral(" "), QStringLiteral("D:\\保健室利用記録.pdf")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::windowsPath(PrintDialog::ProposedPdf(c.docName)), c.pdf) << c.docName.toStdString();
}

TEST_F(KirokuPrintTest, ThePreviewPrintsThroughTheSameDialog)
{
    visitfiles::WriteVisit("2019", 1, longVisit());
    carelog::KirokuCache cache;
    carelog::KitiranList list = carelog::BuildMonthList("2019", "12", carelog::ZigenTable{}, cache);
    carelog::SetAllMarks(list, true);
    ASSERT_EQ(carelog::ExportKohyo(1, tavor::kPrintHandOverPath, list, "2019", "2019/12/07", carelog::ZigenTable{}, cache)
                  .result,
              carelog::kExportWritten);
    QString pages;
    inModal([&pages](QWidget* preview) {
        ASSERT_NE(qobject_cast<PreviewDialog*>(preview), nullptr);
        pages = preview->findChild<QLabel*>("Lpages")->text();
        inModal([](QWidget* dialog) {
            ASSERT_NE(qobject_cast<PrintDialog*>(dialog), nullptr);
            toFile(dialog);
            dialog->findChild<QLineEdit*>("filename")->setText("D:\\preview.pdf");
            static_cast<QDialog*>(dialog)->accept();
        });
        preview->findChild<QPushButton*>("Bprint")->click();
    });
    EXPECT_EQ(RunPrint({tavor::kPrintHandOverPath, {}}), 0);
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("D:\\preview.pdf に出力しました。")});
    const int printed = pageCount(host("D:\\preview.pdf"));
    EXPECT_GE(printed, 3);
    EXPECT_EQ(pages, QStringLiteral("全 %1 ページ").arg(printed)); // the preview showed what printed
}
