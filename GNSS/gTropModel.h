// Troposphere model selection: owns every zenith-delay model and mapping
// function, keeps the selected codes (gTMns) and dispatches each request to
// them. Results go through the caller's gTropDelay.
//
// Order callers keep: SetTropModel, SetMappFunction, then SetFile and
// ReadFile with the troposphere product file (GPT2 grid or VMF1 site file);
// per receiver and observation SetPoint, SetAtmParams, GetZenithDelay,
// GetMappFunction. Mapping function 6 (GPT2) takes ah and aw from the last
// GPT2 GetZenithDelay, so it is station- and epoch-dependent only together
// with model 3.
#pragma once

#include <cstddef>

#include "GNSS/flh.h"
#include "GNSS/gMF_Chao.h"
#include "GNSS/gMF_Davis.h"
#include "GNSS/gMF_Marini.h"
#include "GNSS/gMF_Niell.h"
#include "GNSS/gMF_UNB3.h"
#include "GNSS/gMF_VMF1.h"
#include "GNSS/gTM_GPT.h"
#include "GNSS/gTM_GPT2.h"
#include "GNSS/gTM_Hopfield.h"
#include "GNSS/gTM_Saastamoinen.h"
#include "GNSS/gTM_VMF1.h"
#include "GNSS/gTropDelay.h"
#include "GNSS/mjd.h"

class gTropModel {
public:
    short TropM;  // zenith-delay model code 0..4
    short MappF;  // mapping-function code 0..6
    short IntT;   // VMF1 series interpolation code 0..1 (not read)
    gTM_Hopfield tHopf;
    gTM_Saastamoinen tSaas;
    gTM_VMF1 tVmf1;
    gTM_GPT tGPT;
    gTM_GPT2 tGPT2;
    gMF_Chao mChao;
    gMF_Davis mDavis;
    gMF_Marini mMarini;
    gMF_UNB3 mUnb3;
    gMF_Niell mNiell;
    gMF_VMF1 mVmf1;

    // Saastamoinen, Niell, linear.
    gTropModel();

    // Select by code; a code out of range warns and selects the default.
    void SetTropModel(short code);
    void SetMappFunction(short code);
    void SetInterpType(short code);

    // Hands the product file to the objects that the codes select (GPT2 grid
    // for model 3, VMF1 site file for model 4 and mapping function 5).
    void SetFile(const char* name);
    void ReadFile();

    // VMF1 series of the station (model 4, mapping function 5).
    void SetPoint(const char* name);
    // Station set-up: pos latitude, longitude [rad], ellipsoidal height [m].
    // Model 3 without a grid read falls back to Saastamoinen (and mapping
    // function 6 to Niell) with warnings.
    void SetAtmParams(const flh& pos);
    // tdry, twet [m] of td at the station and epoch.
    void GetZenithDelay(gTropDelay& td, const flh& pos, const mjd& epoch);
    // mfdry, mfwet of td; E elevation [rad].
    void GetMappFunction(gTropDelay& td, const flh& pos, const mjd& epoch, long double E);

    // Name of a model code ("Saastamoinen", "Hopfield", "GPT", "GPT2",
    // "VIENNA", or " *** No troposphere model used") and of a mapping-function
    // code ("Niell", "Chao", "Davis", "Marini", "UNB3", "VMF1", "GPT2", or
    // " *** No troposphere mapping function used"); the longest is 41
    // characters.
    static const char* TropModelName(short code);
    static const char* TropMappFName(short code);

    // The name of the selected code, cut to fit a buffer of size bytes
    // (always terminated when size > 0).
    void GetTropModel(char* buf, std::size_t size) const;
    void GetTropMappF(char* buf, std::size_t size) const;
    template <std::size_t N>
    void GetTropModel(char (&buf)[N]) const { GetTropModel(buf, N); }
    template <std::size_t N>
    void GetTropMappF(char (&buf)[N]) const { GetTropMappF(buf, N); }

private:
    // Model 3 chosen while no grid has been read: fall back as for a grid
    // file that can't be opened.
    void CheckGPT2Grid();
};
