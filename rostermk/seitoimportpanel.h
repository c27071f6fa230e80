#pragma once
// The pupil import panel: the CSV layouts and "インポート実行", and below them
// the import from Arkivo (its drive, its school number, the folder scan).
// The imports themselves are the window's, told by the signals.
#include "pupilimport.h"

#include <QFrame>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace rostermk {

class SeitoImportPanel : public QFrame {
    Q_OBJECT
public:
    explicit SeitoImportPanel(QWidget* parent);

    CsvLayout csvLayout() const;
    // The drive in use: "--" until a drive is chosen, then "X:".
    QString arkivoDrive() const;
    bool arkivoDriveChosen() const;
    QString schoolNumber() const;
    // Fills the drive list from the platform's drives, none chosen.
    void fillDrives();
    // A drive was chosen in the list: "IDありでインポート" and the drive shown.
    void takeChosenDrive();

signals:
    void runClicked();       // "インポート実行"
    void closeClicked();     // "このパネルを閉じる"
    void arkivoScanClicked(); // "Arkivoからインポート"
    void driveChosen();      // a drive picked in the drive list

private:
    void buildCsvPart();
    void buildArkivoPart();

    QRadioButton* RBidari = nullptr;
    QRadioButton* RBidnasi = nullptr;
    QComboBox* DCBarkivo = nullptr;
    QLabel* LarkDrv = nullptr;
    QLineEdit* EarkScl = nullptr;
};

} // namespace rostermk
