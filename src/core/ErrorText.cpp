#include "core/ErrorText.h"

#include "core/Exception.h"

#include <new>

namespace core {

std::wstring CurrentErrorText(const ErrorWording& wording) {
    try {
        throw;
    } catch (const Exception& error) {
        if (error.Message().empty() && wording.emptyMessageIsUnknown) return std::wstring(wording.unknown);
        return std::wstring(wording.prefix) + error.Message();
    } catch (const std::bad_alloc&) {
        return std::wstring(wording.outOfMemory.empty() ? wording.unknown : wording.outOfMemory);
    } catch (...) {
        return std::wstring(wording.unknown);
    }
}

} // namespace core
