#pragma once
// The window of the class roster builder: the school-year header, the grade
// choice, the teacher list, the pupil and staff imports through the preview,
// the import from Arkivo, the homeroom teachers, the 20 class blocks of the
// chosen grade, the class grid and the pupil-ID list.
#include "clickedit.h"
#include "pupilimport.h"
#include "rosterfiles.h"
#include "rosterstore.h"

#include "common/linefile.h"
#include "common/schoolsettings.h"

#include <QLabel>
#include <QMainWindow>
#include <array>

class QAction;
class QComboBox;
class QFrame;
class QListWidget;
class QPushButton;

namespace rostermk {

class ClassGridPanel;
class SeitoIdPanel;
class SeitoImportPanel;

inline const QString kCaption = QStringLiteral("Tavor・クラス名簿ファイル作成（生徒・担任）");
inline const QString kVersionMessage = QStringLiteral("Bld.002 2019/06/18 \nRolvia rostermk.exe");

// ImportMode: what continuing the preview does.
enum ImportMode { kNoImport = 0, kStaffImport = 1, kPupilImport = 2 };

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs its start-up (FormCreate).
    explicit TMainForm(QWidget* parent = nullptr);

    bool standalone() const { return standalone_; }
    int32_t schoolYear() const { return schoolYear_; }
    const tavor::SchoolSettings& settings() const { return settings_; }
    RosterScope scope() const;
    const RosterWorkspace& workspace() const { return store_.workspace(); }
    ImportMode importMode() const { return importMode_; }
    const tavor::LineList& previewLines() const { return kari_; }
    const tavor::LineList& teacherList() const { return store_.teachers(); }
    int waitingClass() const { return waitingClass_; }
    // Admission year of the chosen grade (0 before a choice).
    int32_t admissionYear() const { return nyuugakuNendo_; }
    // Set once a drive of Arkivo is chosen: "インポート実行" then reads its
    // numbered records.
    bool importSourceFlag() const { return importSourceFlag_; }
    // Pupils imported or edited and not saved since.
    bool unsavedPupils() const;

    // Start-up and frame.
    void FormCreate();
    void FormActivate();
    bool FormCloseQuery();
    void N2Click();
    void N4Click();
    void N5Click();
    void N6Click();
    void SetSchoolYear();
    int ReadSchoolSettings();

    // Preview and teacher list.
    void BinportSenseiClick();
    void LkariOKClick();
    void LkariNOClick();
    void LBkariClick();
    void BsaveSenseiClick();
    void LclosePsenseiClick();

    // Pupil imports: CSV and Arkivo.
    void BinportSeitoClick();
    void LclosePseitoClick();
    void DCBarkivoClick();
    void LinportFromArkClick();

    // Grade choice, pages and bulk save.
    void CBgradeClick();
    void LrightClick();
    void LleftClick();
    void BsaveAllClick();

    // Homeroom teachers.
    void CBsenseiListClick();
    void EtanClick(int classNo);
    void BmakeTanListClick();

    // Class grid: a class block's "編集" and "保存", the grid's save and cancel.
    void BeditClick(int classNo);
    void BsaveClassClick(int classNo);
    void BsaveClick();
    void BcanClick();

    // Pupil-ID list panel.
    void LhyouziIPClick();
    void LclosePidClick();
    void BsaveIdDataClick();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct ClassBlock {
        QFrame* frame = nullptr;
        ClickEdit* Etan = nullptr;
        QListWidget* LBclass = nullptr;
    };

    void buildWindow();
    void buildMenus();
    QWidget* buildHeader(QWidget* parent);
    void buildBody(QWidget* body);
    void buildClassPanel(QWidget* body);
    void buildClassBlock(int classNo);
    QFrame* buildSenseiPanel(QWidget* body);
    void buildSeitoPanel(QWidget* body);
    QFrame* buildPreviewPanel(QWidget* body);
    void showTeacherCombo();
    void showTannin();
    void showClassLists();
    void showWorkspace();
    void setTannin(int classNo, const QString& text);
    void hideImportPanels();
    void showPreview(ImportMode mode);
    void endImport();
    // The open-file dialog; the current folder is set back to the start
    // folder afterwards. Empty when cancelled.
    QString chooseFile();
    // Loads an existing file into the preview; false after a message.
    bool loadPreview(const QString& path);
    // The numbered records of Arkivo into the preview, with a progress dialog.
    void readArkivoIntoPreview();
    bool gradeChosen();
    // After an import into a copy of the workspace: taken and shown.
    void importDone(const RosterWorkspace& imported);
    // The bulk save is offered once a pupil import has finished, while the
    // grade's files did not fail to load.
    void enableBulkSave();
    // Shows the message of a save that did not write (none for Saved and
    // Missing); true when the save wrote its file.
    bool saveWrote(const SaveResult& result);
    void showGridPanel();

    bool standalone_ = false;
    int32_t schoolYear_ = 0;
    QString yearText_;
    std::array<int32_t, tavor::kMaxGrades + 1> admissionYears_{};
    tavor::SchoolSettings settings_;
    RosterStore store_; // the grade's workspace and the teacher list, and their saves
    int32_t nyuugakuNendo_ = 0;
    ImportMode importMode_ = kNoImport;
    tavor::LineList kari_; // the preview lines
    int waitingClass_ = 0;
    bool importSourceFlag_ = false;
    bool pupilsImported_ = false; // a pupil import has finished
    bool gridUnsaved_ = false;    // the grid's cells changed since opened

    QLabel* Lsyspath = nullptr;
    QLabel* Lschool = nullptr;
    QLabel* Lgakki = nullptr;
    QLabel* Lzigen = nullptr;
    QLabel* Lnendo = nullptr;
    QLabel* Lgakunen = nullptr;
    QLabel* Lkurasu = nullptr;
    QLabel* Lbikou = nullptr;
    QLabel* LnyuugakuNendo = nullptr;
    QLabel* LselectedTan = nullptr;
    QComboBox* CBgrade = nullptr;
    QComboBox* CBsenseiList = nullptr;
    QPushButton* BsaveSensei = nullptr;
    QPushButton* BsaveAll = nullptr;
    QPushButton* BmakeTanList = nullptr;
    QPushButton* BBclose = nullptr;

    ClassGridPanel* PclassID = nullptr;
    SeitoIdPanel* Pother = nullptr;
    QFrame* Pbase = nullptr;
    std::array<ClassBlock, kMaxClasses + 1> blocks_; // index 1..20

    QFrame* PsenseiMeibo = nullptr;
    SeitoImportPanel* PseitoMeibo = nullptr;
    QFrame* Pkari = nullptr;
    QListWidget* LBkari = nullptr;
    QLabel* LsenseiExp = nullptr;
    QLabel* Lkarifnm = nullptr;
};

} // namespace rostermk
