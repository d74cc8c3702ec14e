// A settings-and-state object for tests, together with the six containers
// it refers to (built before it, destroyed after it).
#pragma once

#include "src/Quorel.h"

namespace qtest {

struct QuorelContainers {
    PhsDiffHeader cHead;
    PhsDiffData cData{cHead};
    PhsDiff cFile{cHead, cData};
    IONEXHeader cIonxHead;
    IONEXData cIonxData{cIonxHead};
    IONEX cIonx{cIonxHead, cIonxData};
};

// Reach the containers through the object's references (sdh, sdd, sd, ...).
struct TestQuorel : QuorelContainers, QuorelC {
    TestQuorel() : QuorelContainers(), QuorelC(cHead, cData, cFile, cIonxHead, cIonxData, cIonx) {}
};

}  // namespace qtest
