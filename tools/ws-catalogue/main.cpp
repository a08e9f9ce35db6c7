// ws-catalogue: the web-service bindings as registered at load.
//   ws-catalogue list              the interfaces with their counts
//   ws-catalogue wsdl INTERFACE    the WSDL 1.1 document of one interface
#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/WsdlWriter.h"
#include "webservices/BindingModules.h"
#include "webservices/ModuleCounts.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

int usage()
{
    QTextStream(stderr) << QStringLiteral("usage: ws-catalogue list | wsdl INTERFACE\n");
    return 2;
}

void list(QTextStream &out)
{
    out << QStringLiteral("interface\tmodule\tstyle\toperations\tmethods\tparameters\t"
                          "module classes\tarrays\tenumerations\tstring types\tarray item names\n");
    for (const soap::InterfaceEntry *entry : soap::InvokableRegistry::instance().interfaces()) {
        const webservices::ModuleCounts counts = webservices::countsOf(entry->module);
        out << entry->name << '\t' << entry->module << '\t'
            << (entry->isDocument() ? QStringLiteral("document") : QStringLiteral("rpc")) << '\t'
            << entry->operations.size() << '\t' << entry->methods.size() << '\t' << entry->parameters.size() << '\t'
            << counts.classes << '\t' << counts.arrays << '\t' << counts.enumerations << '\t' << counts.stringTypes
            << '\t' << counts.arrayItemNames << '\n';
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    webservices::initializeWebServiceModules();
    QTextStream out(stdout);
    int status = 0;
    if (args.value(0) == QLatin1String("list") && args.size() == 1) {
        list(out);
    } else if (args.value(0) == QLatin1String("wsdl") && args.size() == 2) {
        const soap::InterfaceEntry *entry = soap::InvokableRegistry::instance().find(args[1]);
        if (entry) {
            out.flush();
            const QByteArray wsdl = soap::writeWsdl(*entry);
            std::fwrite(wsdl.constData(), 1, size_t(wsdl.size()), stdout);
        } else {
            QTextStream(stderr) << QStringLiteral("ws-catalogue: no interface named %1\n").arg(args[1]);
            status = 1;
        }
    } else {
        status = usage();
    }
    webservices::finalizeWebServiceModules();
    return status;
}
