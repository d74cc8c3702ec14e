#include "GNSS/gTropModel.h"

#include <cstdio>

#include "PROGINC/prgutil.h"

namespace {
const char* const PRG = "Quorel";

void CopyBounded(char* buf, std::size_t size, const char* text)
{
    if (buf == nullptr || size == 0) return;
    std::snprintf(buf, size, "%s", text);
}
}  // namespace

gTropModel::gTropModel() : TropM(gTMns::SAASTAMOINEN), MappF(gTMns::NIELL), IntT(gTMns::LINEAR) {}

void gTropModel::SetTropModel(short code)
{
    TropM = code;
    if (code < gTMns::SAASTAMOINEN || code > gTMns::VMF1TM) {
        ProgramWarning(PRG, "TROPOSPHERE MODEL NOT SET CORRECTLY - USING DEFAULT: SAASTAMOINEN!");
        TropM = gTMns::SAASTAMOINEN;
    }
}

void gTropModel::SetMappFunction(short code)
{
    MappF = code;
    if (code < gTMns::NIELL || code > gTMns::GPT2MF) {
        ProgramWarning(PRG, "TROPOSPHERE MAPPING FUNCTION NOT SET CORRECTLY - USING DEFAULT: NIELL!");
        MappF = gTMns::NIELL;
    }
}

void gTropModel::SetInterpType(short code)
{
    IntT = code;
    if (code < gTMns::LINEAR || code > gTMns::CUBIC) {
        ProgramWarning(PRG, "INTERPOLATION ALGORITHM OF VMF1 DATA NOT SET CORRECTLY - USING DEFAULT: LINEAR!");
        IntT = gTMns::LINEAR;
    }
}

void gTropModel::SetFile(const char* name)
{
    if (TropM == gTMns::VMF1TM) tVmf1.SetFile(name);
    if (TropM == gTMns::GPT2) tGPT2.SetFile(name);
    if (MappF == gTMns::VMF1) mVmf1.SetFile(name);
}

void gTropModel::ReadFile()
{
    if (TropM == gTMns::VMF1TM) tVmf1.ReadFile();
    if (TropM == gTMns::GPT2) tGPT2.ReadFile();
    if (MappF == gTMns::VMF1) mVmf1.ReadFile();
}

void gTropModel::SetPoint(const char* name)
{
    if (TropM == gTMns::VMF1TM) tVmf1.SetPoint(name);
    if (MappF == gTMns::VMF1) mVmf1.SetPoint(name);
}

void gTropModel::CheckGPT2Grid()
{
    if (TropM != gTMns::GPT2 || tGPT2.IsGridRead()) return;
    ProgramWarning(PRG, "GPT2 TROPOSPHERE MODEL FILE NOT READ!");
    ProgramWarning(PRG, "TROPOSPHERE MODEL SET TO DEFAULT - SAASTAMOINEN!");
    TropM = gTMns::SAASTAMOINEN;
    if (MappF == gTMns::GPT2MF) {
        ProgramWarning(PRG, "TROPOSPHERE MAPPING FUNCTION SET TO DEFAULT - NIELL!");
        MappF = gTMns::NIELL;
    }
}

void gTropModel::SetAtmParams(const flh& pos)
{
    CheckGPT2Grid();
    switch (TropM) {
    case gTMns::SAASTAMOINEN: tSaas.SetAtmParams(pos); break;
    case gTMns::HOPFIELD: tHopf.SetAtmParams(pos); break;
    case gTMns::GPT: tGPT.SetAtmParams(pos); break;
    case gTMns::GPT2: tGPT2.SetAtmParams(pos); break;
    case gTMns::VMF1TM: break;
    default: ProgramWarning(PRG, "TROPOSHPERE MODEL NOT SELECTED!"); break;
    }
    switch (MappF) {
    case gTMns::NIELL: mNiell.SetAtmParams(pos); break;
    case gTMns::MARINI: mMarini.SetAtmParams(pos); break;
    case gTMns::UNB3: mUnb3.SetAtmParams(pos); break;
    case gTMns::CHAO:
    case gTMns::DAVIS:
    case gTMns::VMF1:
    case gTMns::GPT2MF: break;
    default: ProgramWarning(PRG, "TROPOSHPERE MAPPING FUNCTION NOT SELECTED!"); break;
    }
}

void gTropModel::GetZenithDelay(gTropDelay& td, const flh& pos, const mjd& epoch)
{
    CheckGPT2Grid();
    switch (TropM) {
    case gTMns::SAASTAMOINEN: tSaas.GetZenithDelay(td); break;
    case gTMns::HOPFIELD: tHopf.GetZenithDelay(td, pos); break;
    case gTMns::GPT: tGPT.GetZenithDelay(td, pos, epoch); break;
    case gTMns::GPT2: tGPT2.GetZenithDelay(td, pos, epoch); break;
    case gTMns::VMF1TM: tVmf1.GetZenithDelay(td, epoch); break;
    default: break;
    }
}

void gTropModel::GetMappFunction(gTropDelay& td, const flh& pos, const mjd& epoch, long double E)
{
    switch (MappF) {
    case gTMns::NIELL: mNiell.GetMappFunction(td, pos, epoch, E); break;
    case gTMns::CHAO: mChao.GetMappFunction(td, E); break;
    case gTMns::DAVIS: mDavis.GetMappFunction(td, E); break;
    case gTMns::MARINI: mMarini.GetMappFunction(td, E); break;
    case gTMns::UNB3: mUnb3.GetMappFunction(td, E); break;
    case gTMns::VMF1: mVmf1.GetMappFunction(td, pos, epoch, E); break;
    case gTMns::GPT2MF:
        mVmf1.GetMappFunction(td, pos, epoch, E, tGPT2.GetCoeffAH(), tGPT2.GetCoeffAW());
        break;
    default: break;
    }
}

const char* gTropModel::TropModelName(short code)
{
    switch (code) {
    case gTMns::SAASTAMOINEN: return "Saastamoinen";
    case gTMns::HOPFIELD: return "Hopfield";
    case gTMns::GPT: return "GPT";
    case gTMns::GPT2: return "GPT2";
    case gTMns::VMF1TM: return "VIENNA";
    default: return " *** No troposphere model used";
    }
}

const char* gTropModel::TropMappFName(short code)
{
    switch (code) {
    case gTMns::NIELL: return "Niell";
    case gTMns::CHAO: return "Chao";
    case gTMns::DAVIS: return "Davis";
    case gTMns::MARINI: return "Marini";
    case gTMns::UNB3: return "UNB3";
    case gTMns::VMF1: return "VMF1";
    case gTMns::GPT2MF: return "GPT2";
    default: return " *** No troposphere mapping function used";
    }
}

void gTropModel::GetTropModel(char* buf, std::size_t size) const
{
    CopyBounded(buf, size, TropModelName(TropM));
}

void gTropModel::GetTropMappF(char* buf, std::size_t size) const
{
    CopyBounded(buf, size, TropMappFName(MappF));
}
