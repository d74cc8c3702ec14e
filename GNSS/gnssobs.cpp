#include "GNSS/gnssobs.h"

#include <cmath>
#include <cstdlib>
#include <iomanip>

namespace gnssobsns {
unsigned short PrintType = NORINEX;
int Width = 14;
}  // namespace gnssobsns

namespace gnssobsshortns {
unsigned short PrintType = NORINEX;
int Width = 14;
}  // namespace gnssobsshortns

namespace {

// Value of the first 14 characters of a field, stopping where the text (or
// its line) ends. len is the number of characters the field actually has
// among the first 16.
long double FieldValue(const char* field, int& len) {
    char buf[15];
    len = 0;
    if (field != nullptr) {
        while (len < 16 && field[len] != '\0' && field[len] != '\n' && field[len] != '\r') {
            if (len < 14) buf[len] = field[len];
            ++len;
        }
    }
    buf[len < 14 ? len : 14] = '\0';
    return static_cast<long double>(std::atof(buf));
}

unsigned short Indicator(char ch) {
    if (ch == ' ') return 0;
    return static_cast<unsigned short>(ch - '0');
}

// Writes v in fixed notation with 3 decimals in width w; the stream's
// precision is left as it was.
void PutValue(std::ostream& os, long double v, int w) {
    const std::streamsize prec = os.precision();
    os << std::setw(w) << std::setprecision(3) << v;
    os.precision(prec);
}

}  // namespace

gnssobs& gnssobs::operator=(long double v) {
    obs = v;
    lli = 0;
    ss = 0;
    return *this;
}

gnssobs& gnssobs::operator+=(long double v) {
    obs += v;
    return *this;
}

bool gnssobs::IsNull() const { return std::fabs(obs) < 0.0001L; }

gnssobs& gnssobs::operator>>(const char* field) {
    int len = 0;
    obs = FieldValue(field, len);
    lli = len > 14 ? Indicator(field[14]) : 0;
    ss = len > 15 ? Indicator(field[15]) : 0;
    return *this;
}

gnssobs operator*(long double k, const gnssobs& o) {
    gnssobs r(o);
    r.obs = k * o.obs;
    return r;
}

gnssobs operator*(const gnssobs& o, long double k) { return k * o; }

gnssobs operator-(const gnssobs& a, const gnssobs& b) {
    gnssobs r;
    if (!a.IsNull() && !b.IsNull()) r.obs = a.obs - b.obs;
    return r;
}

gnssobs operator+(const gnssobs& a, const gnssobs& b) {
    gnssobs r;
    if (!a.IsNull() && !b.IsNull()) r.obs = a.obs + b.obs;
    return r;
}

std::ostream& operator<<(std::ostream& os, const gnssobs& o) {
    os.setf(std::ios::fixed, std::ios::floatfield);
    const bool present = std::fabs(o.obs) > 1e-5L;
    switch (gnssobsns::PrintType) {
    case gnssobsns::RINEX:
        if (present) {
            PutValue(os, o.obs, 14);
            os << std::setw(1) << o.lli << std::setw(1) << o.ss;
        } else {
            os << std::setw(14) << "0.000" << "  ";
        }
        break;
    case gnssobsns::NORINEX:
        if (present) {
            PutValue(os, o.obs, 14);
            os << std::setw(2) << o.lli << std::setw(2) << o.ss;
        } else {
            os << std::setw(14) << "*.***" << " * *";
        }
        break;
    case gnssobsns::NOLLISSI:
        if (present)
            PutValue(os, o.obs, gnssobsns::Width);
        else
            os << std::setw(gnssobsns::Width) << "*.***";
        break;
    default:
        break;
    }
    return os;
}

gnssobsshort& gnssobsshort::operator=(long double v) {
    obs = v;
    return *this;
}

gnssobsshort& gnssobsshort::operator>>(const char* field) {
    int len = 0;
    obs = FieldValue(field, len);
    return *this;
}

bool gnssobsshort::IsNull() const { return std::fabs(obs) < 1e-5L; }

std::ostream& operator<<(std::ostream& os, const gnssobsshort& o) {
    os.setf(std::ios::fixed, std::ios::floatfield);
    const bool present = std::fabs(o.obs) > 1e-5L;
    const long double zero = 0;
    switch (gnssobsshortns::PrintType) {
    case gnssobsshortns::RINEX:
        if (present)
            PutValue(os, o.obs, 14);
        else
            os << std::setw(14) << zero;
        os << "  ";
        break;
    case gnssobsshortns::NORINEX:
        if (present) {
            PutValue(os, o.obs, 10);
            os << " 0 0";
        } else {
            os << std::setw(10) << "*.***" << " * *";
        }
        break;
    case gnssobsshortns::NOLLISSI:
        if (present)
            PutValue(os, o.obs, gnssobsshortns::Width);
        else
            os << std::setw(gnssobsshortns::Width) << zero;
        break;
    default:
        break;
    }
    return os;
}
