// A response envelope as a remote service could send it, read for an operation of any registered
// interface. The input's first line names the operation ("ICargas BuscarCarga"); a line naming none
// picks one from all operations by its bytes, so mutated inputs still reach every interface.
// A refusal (EnvelopeError) is an answer, not a finding; anything else thrown, a crash, a leak or an
// instance left alive is.
#include "platform/soap/EnvelopeReader.h"
#include "platform/soap/InvokableRegistry.h"
#include "webservices/BindingModules.h"

#include <cstdlib>
#include <vector>

namespace {

struct Target
{
    const soap::InterfaceEntry *interface;
    QString operation;
};

const std::vector<Target> &targets()
{
    static const std::vector<Target> all = [] {
        webservices::initializeWebServiceModules();
        std::vector<Target> found;
        for (const soap::InterfaceEntry *interface : soap::InvokableRegistry::instance().interfaces())
            for (const soap::Operation &operation : interface->operations)
                found.push_back({interface, operation.name});
        return found;
    }();
    return all;
}

const Target &targetFor(const QByteArray &line)
{
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.size() == 2)
        for (const Target &target : targets())
            if (target.interface->name.toUtf8() == words[0] && target.operation.toUtf8() == words[1])
                return target;
    size_t hash = 0;
    for (const char c : line)
        hash = hash * 31 + uchar(c);
    return targets()[hash % targets().size()];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = input.indexOf('\n');
    const Target &target = targetFor(newline < 0 ? QByteArray() : input.left(newline));
    const QByteArray envelope = newline < 0 ? input : input.mid(newline + 1);
    const qint64 live = soap::Remotable::liveCount();
    try {
        const soap::Response response = soap::readResponse(*target.interface, target.operation, envelope);
        (void)response;
    } catch (const soap::EnvelopeError &) {
    }
    if (soap::Remotable::liveCount() != live)
        std::abort(); // an instance outlived the response that held it
    return 0;
}
