/*
 * Converts a domain name to ASCII through one ICU UTS #46 object, opened in the constructor, used
 * by each to_ascii() call and closed in the destructor. Failure of any kind, from opening ICU to
 * an error in the name, reaches the caller as an empty optional.
 */
#include "standin/engines/idna/idna_engine.h"
#include "standin/runtime/engines.h"

#include <unicode/uidna.h>

#include <climits>
#include <cstdint>

namespace pexalo::standin::engines {

namespace {

// CheckHyphens and VerifyDnsLength are off: these are no errors here.
constexpr std::uint32_t kIgnoredErrors = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                         UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                         UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

class IcuIdna : public IdnaEngine {
public:
    // Immutable once made, so one serves every thread.
    IcuIdna() {
        UErrorCode error = U_ZERO_ERROR;
        UIDNA* made = uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
                                          UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE,
                                      &error);
        // A failed opening isn't reported here; the null makes every later to_ascii() return
        // nothing.
        m_idna = U_SUCCESS(error) ? made : nullptr;
    }
    ~IcuIdna() override {
        if (m_idna != nullptr)
            uidna_close(m_idna);
    }
    // A copy would close the same ICU object twice.
    IcuIdna(const IcuIdna&) = delete;
    IcuIdna& operator=(const IcuIdna&) = delete;

    std::optional<std::string> to_ascii(const std::string& domain) override {
        // ICU takes lengths as int32_t; the bound keeps the size, and the 64 bytes added to it
        // below, within that range.
        if (m_idna == nullptr || domain.size() > INT32_MAX / 2)
            return std::nullopt;
        std::string out(domain.size() + 64, '\0'); // grown when ICU asks for more
        for (;;) {
            // Both are reset each round, because ICU functions do nothing when handed an error
            // code that already holds a failure.
            UIDNAInfo info = UIDNA_INFO_INITIALIZER;
            UErrorCode error = U_ZERO_ERROR;
            int32_t length =
                uidna_nameToASCII_UTF8(m_idna, domain.data(), static_cast<int32_t>(domain.size()), out.data(),
                                       static_cast<int32_t>(out.size()), &info, &error);
            // On overflow ICU returns the length it needs: a 10-byte domain starts with 74 bytes,
            // and an answer of 90 brings a second round with 90.
            if (error == U_BUFFER_OVERFLOW_ERROR && static_cast<std::size_t>(length) > out.size()) {
                out.resize(static_cast<std::size_t>(length));
                continue;
            }
            // `error` tells of a failed call, info.errors of faults in the name itself, so both
            // are tested.
            if (U_FAILURE(error) || (info.errors & ~kIgnoredErrors) != 0)
                return std::nullopt;
            out.resize(static_cast<std::size_t>(length));
            return out;
        }
    }

private:
    UIDNA* m_idna = nullptr;
};

} // namespace

} // namespace pexalo::standin::engines

PEXALO_ENGINE(idna, pexalo::standin::engines::IdnaEngine, pexalo::standin::engines::IcuIdna)
