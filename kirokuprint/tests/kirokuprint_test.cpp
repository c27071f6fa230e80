#include "kirokuprint/handover.h"

#include "carelog/exportfile.h"
#include "carelog/hokenexport.h"
#include "carelog/tests/visitfiles.h"
#include "platform/paths.h"
#include "testsupport/tavortest.h"

#include <QProcess>
#include <QRegularExpression>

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
    int runProgram(const QStringList& arguments, QString* errors = nullptr)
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
        return p.exitCode();
    }
    QString pdfPath() const { return drives->filePath("out.pdf"); }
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
                                       {"2019", QStringLiteral("12月"), "2019/12/05"}),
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
    ASSERT_EQ(carelog::ExportKohyo(0, tavor::kPrintHandOverPath, list, "2019", "2019/12/07", carelog::ZigenTable{}, cache),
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

TEST_F(KirokuPrintTest, AMissingOrDamagedHandOverIsReportedAndWritesNoPdf)
{
    QString errors;
    EXPECT_EQ(runProgram({"--pdf", pdfPath(), host("C:\\TavorTmp\\none.$$$")}, &errors), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("印刷するデータが見つかりません！")));
    writeBytes(tavor::kPrintHandOverPath, "title\r\n9,9\r\n");
    EXPECT_EQ(runProgram({"--pdf", pdfPath()}, &errors), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("印刷データの形式が正しくありません！")));
    EXPECT_FALSE(QFile::exists(pdfPath()));
    EXPECT_EQ(runProgram({"--bogus"}), 2);
}
