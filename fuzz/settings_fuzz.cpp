// The school settings file and the terminal file: any file is read without a
// crash, and the counts stay within their ranges.
#include "common/schoolsettings.h"
#include "common/tanmatu.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUpDrives();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::writeFile(tavor::kSchoolSettingsPath, bytes);
    tavor::SchoolSettings settings;
    const int read = tavor::ReadSchoolSettings(settings);
    FUZZ_CHECK(settings.gradeCount >= 0 && settings.gradeCount <= tavor::kMaxGrades, QString::number(read));
    FUZZ_CHECK(settings.classCount >= 0 && settings.classCount <= tavor::kMaxClasses, QString::number(read));
    FUZZ_CHECK((read == 0) == (settings.gradeCount > 0 && settings.classCount > 0), QString::number(read));
    (void)tavor::ParseSchoolFile(tavor::decodeLines(bytes), tavor::SchoolKeyMatch::DecimalValue);

    fuzz::writeFile(tavor::kTanmatuPath, bytes);
    tavor::TanmatuInfo info;
    tavor::LoadTanmatuInfo(info);
    (void)tavor::DataRootOfDrive(tavor::ParseTanmatuLines(tavor::decodeLines(bytes)).drive.value_or(QString()));
    return 0;
}
