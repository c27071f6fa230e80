#pragma once
// The programs of the suite, their launch codes and the launch-code check.
// The menu starts each program with its own code as the first argument.
#include <QString>
#include <cstdint>

namespace tavor {

enum LaunchCode : int {
    kCarelogCode = 379,
    kRostermkCode = 764,
    kCampuscfgCode = 592,
    kTermsetCode = 714,
    kStaffregCode = 836,
};

// A sibling program: its Windows file name in the program folder and its code.
struct SuiteProgram {
    QString exeName;
    int launchCode;
};
inline const SuiteProgram kCarelog{QStringLiteral("carelog.exe"), kCarelogCode};
inline const SuiteProgram kRostermk{QStringLiteral("rostermk.exe"), kRostermkCode};
inline const SuiteProgram kCampuscfg{QStringLiteral("campuscfg.exe"), kCampuscfgCode};
inline const SuiteProgram kTermset{QStringLiteral("termset.exe"), kTermsetCode};
inline const SuiteProgram kStaffreg{QStringLiteral("staffreg.exe"), kStaffregCode};

// The code given as the program's first argument (0 without one).
int32_t GivenLaunchCode();
// True when the first argument is the program's own code.
bool LaunchCodeOk(int ownCode);
// The message of the set-up programs when started without their code.
QString StandaloneRefusedMessage();

} // namespace tavor
