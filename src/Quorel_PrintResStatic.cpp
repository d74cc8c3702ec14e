// Binary residual file of the static solution.
#include "src/Quorel_PrintResStatic.h"

#include <cmath>
#include <vector>

#include "funkcije/KotnePretvorbe.h"
#include "src/Quorel.h"
#include "src/Quorel_PrintStatic.h"

void PackExtended(long double v, unsigned char out[RES_EXTSIZE])
{
    std::uint64_t mant = 0;
    unsigned exponent = 0;  // biased, 15 bits
    const bool negative = std::signbit(v);
    const long double a = std::fabs(v);

    if (std::isnan(v)) {
        exponent = 0x7FFF;
        mant = 0xC000000000000000ULL;
    } else if (std::isinf(v)) {
        exponent = 0x7FFF;
        mant = 0x8000000000000000ULL;
    } else if (a != 0.0L) {
        int e = 0;
        const long double m = std::frexp(a, &e);  // a = m * 2^e, m in [0.5, 1)
        const int biased = e - 1 + 16383;
        if (biased >= 0x7FFF) {
            // Only reachable with a wider long double: beyond the 80-bit range.
            exponent = 0x7FFF;
            mant = 0x8000000000000000ULL;
        } else if (biased <= 0) {
            // Denormal: value = mant * 2^(-16382 - 63).
            exponent = 0;
            mant = static_cast<std::uint64_t>(std::ldexp(a, 16382 + 63));
        } else {
            exponent = static_cast<unsigned>(biased);
            mant = static_cast<std::uint64_t>(std::ldexp(m, 64));  // in [2^63, 2^64)
        }
    }
    for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>((mant >> (8 * i)) & 0xFF);
    const unsigned se = exponent | (negative ? 0x8000u : 0u);
    out[8] = static_cast<unsigned char>(se & 0xFF);
    out[9] = static_cast<unsigned char>((se >> 8) & 0xFF);
    out[10] = 0;
    out[11] = 0;
}

void PackInt16(std::int16_t v, unsigned char out[2])
{
    const std::uint16_t u = static_cast<std::uint16_t>(v);
    out[0] = static_cast<unsigned char>(u & 0xFF);
    out[1] = static_cast<unsigned char>(u >> 8);
}

void PackUInt32(std::uint32_t v, unsigned char out[4])
{
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

void PackInt32(std::int32_t v, unsigned char out[4]) { PackUInt32(static_cast<std::uint32_t>(v), out); }

void PackResidual(short sat, short type, long double residual, long double elevation,
                  long double azimuth, bool excluded, unsigned char out[RES_RECSIZE])
{
    PackInt16(sat, out);
    PackInt16(type, out + 2);
    PackExtended(residual, out + 4);
    PackExtended(elevation, out + 16);
    PackExtended(azimuth, out + 28);
    out[40] = excluded ? 1 : 0;
}

namespace {

// One observation type of the file: its code, switch, header flag and the
// per-record tables of the static solution.
struct ResType {
    short code;
    bool inUse;
    bool inHeader;
    const matrix<long double>* f;  // misclosures [m]
    const matrix<bool>* used;
    const matrix<bool>* excluded;
};

}  // namespace

void PrintResStatic(QuorelC& qc)
{
    if (!qc.ifEstSta || !qc.isresfile) return;
    if (qc.verbose) std::cerr << "Quorel" << "::PrintResStatic(): WRITING RESIDUALS OF STATIC SOLUTION -> ";

    const PhsDiffHeader& h = qc.sdh;
    const PhsDiffData& d = qc.sdd;
    // File order of the types within a record.
    const ResType types[8] = {
        {0, qc.ifC1, h.iC1, &qc.fc1, &qc.ifOc1, &qc.ifXc1},
        {1, qc.ifP1, h.iP1, &qc.fp1, &qc.ifOp1, &qc.ifXp1},
        {2, qc.ifP2, h.iP2, &qc.fp2, &qc.ifOp2, &qc.ifXp2},
        {3, qc.ifPc3, h.iPC3, &qc.fc3, &qc.ifOc3, &qc.ifXc3},
        {4, qc.ifPp3, h.iPP3, &qc.fp3, &qc.ifOp3, &qc.ifXp3},
        {5, qc.ifL3, h.iL3, &qc.fl3, &qc.ifOl3, &qc.ifXl3},
        {6, qc.ifL1, h.iL1, &qc.fl1, &qc.ifOl1, &qc.ifXl1},
        {7, qc.ifL2, h.iL2, &qc.fl2, &qc.ifOl2, &qc.ifXl2},
    };
    auto written = [&](const ResType& t, long r) { return t.inUse && t.inHeader && (*t.used)(r); };

    std::ofstream out;
    OpenResultFile(out, qc.resfile, "RESIDUAL FILE", true);

    std::vector<unsigned char> buf;
    const long nsat = d.satList.Length();
    buf.resize(2 + 2 * static_cast<std::size_t>(nsat));
    PackInt16(static_cast<std::int16_t>(nsat & 0xFFFF), buf.data());
    for (long s = 0; s < nsat; ++s) PackInt16(d.satList(s), buf.data() + 2 + 2 * s);
    out.write(reinterpret_cast<const char*>(buf.data()), static_cast<std::streamsize>(buf.size()));

    long total = 0;
    long first = 0;  // first record of the epoch
    for (long e = 0; e < d.neph; ++e) {
        const long nrec = d.nsat(e);
        long n = 0;
        for (long r = first; r < first + nrec; ++r)
            for (const ResType& t : types)
                if (written(t, r)) ++n;
        if (n > 0) {
            buf.assign(RES_EPOCHHEADSIZE + RES_RECSIZE * static_cast<std::size_t>(n), 0);
            const mjd& ep = d.epoch(e);
            PackUInt32(ep.GetMJDay(), buf.data());
            PackExtended(ep.GetSecond(), buf.data() + 4);
            PackInt32(static_cast<std::int32_t>(n), buf.data() + 16);
            unsigned char* p = buf.data() + RES_EPOCHHEADSIZE;
            for (long r = first; r < first + nrec; ++r) {
                for (const ResType& t : types) {
                    if (!written(t, r)) continue;
                    const long double elv = rad2deg((qc.ELV(r, 0) + qc.ELV(r, 1)) / 2.0L);
                    const long double azm = rad2deg((qc.AZM(r, 0) + qc.AZM(r, 1)) / 2.0L);
                    PackResidual(d.sat(r), t.code, (*t.f)(r), elv, azm, (*t.excluded)(r), p);
                    p += RES_RECSIZE;
                }
            }
            out.write(reinterpret_cast<const char*>(buf.data()), static_cast<std::streamsize>(buf.size()));
            total += n;
        }
        first += nrec;
    }
    CloseResultFile(out, qc.resfile, "RESIDUAL FILE");

    if (qc.verbose) std::cerr << total << " RESIDUALS!" << std::endl;
}
