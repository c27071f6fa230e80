#include "kirokuprint/handover.h"
#include "kirokuprint/previewdialog.h"
#include "kirokuprint/printdialog.h"
#include "kirokuprint/printrun.h"

#include "carelog/exportfile.h"
#include "platform/files.h"
#include "carelog/hokenexport.h"
#include "carelog/tests/visitfiles.h"
#include "platform/paths.h"
#include "testsupport/tavortest.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <functional>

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

// A text without its white space, in the forms that NFKC gives.
QString flat(const QString& text)
{
    return text.normalized(QString::NormalizationForm_KC).remove(QRegularExpression(QStringLiteral("\\s+")));
}

QString pageText(const QString& pdf, int page)
{
    const QString n = QString::number(page);
    // In drawing order, so that a wrapped cell reads as one text; the font's
    // radical forms (⽉ for 月) back to the usual characters.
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

    // Runs the print program with `arguments`; its exit code.
    int runProgram(const QStringList& arguments, QString* errors = nullptr, QString* output = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TAVOR_DRIVES", plat::drivesFolder());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KIROKUPRINT_PROGRAM), arguments);
        EXPECT_TRUE(p.waitForFinished(-1));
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
    for (const QString& page : listPages)
        EXPECT_TRUE(page.contains(QStringLiteral("整理番号")));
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

    // "…" opens the suite's file dialog; its choice shows in Windows form.
    plat::DialogSeam::queueSaveFile(host("D:\\import\\chosen.pdf"));
    inModal([](QWidget* dialog) {
        dialog->findChild<QToolButton*>("fileBrowser")->click();
        EXPECT_EQ(dialog->findChild<QLineEdit*>("filename")->text(), "D:\\import\\chosen.pdf");
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(RunPrint(request), 0);
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("D:\\import\\chosen.pdf に出力しました。")});
    EXPECT_GE(pageCount(host("D:\\import\\chosen.pdf")), 3);
    int fileDialogs = 0;
    for (const plat::ShownDialog& shown : plat::DialogSeam::takeShown())
        fileDialogs += shown.kind == plat::ShownDialog::Kind::SaveFile;
    EXPECT_EQ(fileDialogs, 1);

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
