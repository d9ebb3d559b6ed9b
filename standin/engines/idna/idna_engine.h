// International domain names to ASCII by UTS #46, as the URL standard runs it: nontransitional, CheckBidi
// and CheckJoiners on; UseSTD3ASCIIRules, CheckHyphens and VerifyDnsLength off.
#pragma once

#include <optional>
#include <string>

namespace pexalo::standin::engines {

class IdnaEngine {
public:
    virtual ~IdnaEngine() = default;
    // The domain's ASCII form, or nothing when UTS #46 finds an error in it.
    virtual std::optional<std::string> to_ascii(const std::string& domain) = 0;
};

} // namespace pexalo::standin::engines
