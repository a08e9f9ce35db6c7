#include "webservices/InterfaceRegistration.h"

#include <stdexcept>

namespace webservices {

namespace {

using soap::ElementFlag;
using soap::ElementFlags;

[[noreturn]] void fail(const CatalogueLine &line, const char *what)
{
    throw std::runtime_error(std::string("catalogue line ") + std::to_string(line.number) + ": " + what);
}

ElementFlags flagsOf(const QStringList &words)
{
    ElementFlags flags;
    for (const QString &word : words) {
        if (word == QLatin1String("optional"))
            flags |= ElementFlag::Optional;
        else if (word == QLatin1String("unqualified"))
            flags |= ElementFlag::Unqualified;
        else if (word == QLatin1String("nillable"))
            flags |= ElementFlag::Nillable;
    }
    return flags;
}

soap::InterfaceEntry interfaceOf(const QString &module, const CatalogueLine &line, const TypeResolver &resolver)
{
    soap::InterfaceEntry entry;
    entry.name = line.words.value(1);
    entry.module = module;
    entry.nameSpace = resolver.uri(option(line, u"namespace"));
    entry.encoding = option(line, u"encoding");
    entry.defaultAction = option(line, u"action").replace(QStringLiteral("{ns}"), entry.nameSpace);
    if (option(line, u"style") == QLatin1String("document"))
        entry.options = soap::InvokeOption::Document;
    return entry;
}

soap::OperationParameter parameterOf(const CatalogueLine &line, const QString &nsKey, const TypeResolver &resolver)
{
    soap::OperationParameter parameter{line.words.value(0), resolver.ref(line.words.value(1), nsKey), {}};
    if (line.words.contains(QLatin1String("inout")))
        parameter.direction = soap::ParameterDirection::InOut;
    else if (line.words.contains(QLatin1String("out")))
        parameter.direction = soap::ParameterDirection::Out;
    return parameter;
}

// Parses lines that follow an interface line, up to the next interface; returns the position reached.
struct InterfaceBlock
{
    soap::InterfaceEntry entry;
    bool freightEntries = false;
    QString nsKey;
};

void finishOperation(InterfaceBlock &block, const QList<CatalogueLine> &parameterLines, const TypeResolver &resolver)
{
    if (block.freightEntries)
        addFreightEntries(block.entry, block.entry.operations.last(), parameterLines, resolver);
}

} // namespace

QList<CatalogueLine> registerInterfaces(
    const QString &module, const QList<CatalogueLine> &lines, const TypeResolver &resolver)
{
    QList<CatalogueLine> uses;
    QList<InterfaceBlock> blocks;
    QList<CatalogueLine> parameterLines;
    enum class Child { None, Operation, Method } child = Child::None;
    auto closeOperation = [&] {
        if (child == Child::Operation)
            finishOperation(blocks.last(), parameterLines, resolver);
        parameterLines.clear();
        child = Child::None;
    };
    for (const CatalogueLine &line : lines) {
        const QString &word = line.words.value(0);
        if (line.child) {
            if (child == Child::Operation) {
                blocks.last().entry.operations.last().parameters.append(
                    parameterOf(line, blocks.last().nsKey, resolver));
                parameterLines.append(line);
            } else if (child == Child::Method && word == QLatin1String("param")) {
                const QString attributes = line.words.value(2);
                blocks.last().entry.parameters.append({blocks.last().entry.methods.last().name, line.words.value(1), {},
                    attributes == QLatin1String("-") ? QString() : attributes, flagsOf(line.words.mid(3))});
            } else {
                fail(line, "unexpected indented line");
            }
            continue;
        }
        closeOperation();
        if (word == QLatin1String("interface")) {
            InterfaceBlock block{interfaceOf(module, line, resolver),
                option(line, u"entries") == QLatin1String("freight"), option(line, u"namespace")};
            blocks.append(std::move(block));
        } else if (word == QLatin1String("use")) {
            uses.append(line);
        } else if (blocks.isEmpty()) {
            fail(line, "operation before any interface");
        } else if (word == QLatin1String("op")) {
            soap::Operation operation;
            operation.name = line.words.value(1);
            if (line.words.value(2) == QLatin1String("->"))
                operation.result = resolver.ref(line.words.value(3), blocks.last().nsKey);
            blocks.last().entry.operations.append(std::move(operation));
            child = Child::Operation;
        } else if (word == QLatin1String("method")) {
            blocks.last().entry.methods.append(
                {line.words.value(1), {}, line.words.value(2), flagsOf(line.words.mid(3))});
            child = Child::Method;
        } else {
            fail(line, "unknown line");
        }
    }
    closeOperation();
    for (InterfaceBlock &block : blocks)
        soap::InvokableRegistry::instance().add(std::move(block.entry));
    return uses;
}

} // namespace webservices
