// libFuzzer target: a slot's blob in its text form (as a state block carries
// it) and as raw bytes (as the clipboard and the slot operations take it).

#include "FuzzProcessor.h"
#include "processor/state/HostStateBlock.h"
#include "processor/state/SafeXml.h"
#include "processor/state/StateDocuments.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The text form only ever arrives as the text of a parsed document, so
    // it is well-formed UTF-8.
    const auto* chars = reinterpret_cast<const char*>(data);
    const auto textLength = validUtf8Length(chars, std::min<size_t>(size, 0x7fffffff));
    if (textLength != std::string::npos)
    {
        juce::MemoryBlock decoded;
        if (decodeSlotBlobText(juce::String::fromUTF8(chars, static_cast<int>(textLength)),
                               decoded))
            fuzzProcessor().setSlotStateBlob(1, decoded);
    }

    const juce::MemoryBlock raw(data, size);
    if (isValidSlotBlob(raw))
        fuzzProcessor().applyStateBlob(raw);
    fuzzProcessor().setSlotStateBlob(1, raw);
    return 0;
}
