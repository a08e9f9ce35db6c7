#include "webservices/InterfaceRegistration.h"

#include <stdexcept>

namespace webservices {

namespace {

using soap::ElementFlag;
using soap::ElementFlags;

ElementFlags flagsOf(std::span<const QStringView> words)
{
    ElementFlags flags;
    for (QStringView word : words) {
        if (word == u"optional")
            flags |= ElementFlag::Optional;
        else if (word == u"unqualified")
            flags |= ElementFlag::Unqualified;
        else if (word == u"nillable")
            flags |= ElementFlag::Nillable;
    }
    return flags;
}

soap::InterfaceEntry interfaceOf(const QString &module, const CatalogueLine &line, const TypeResolver &resolver)
{
    soap::InterfaceEntry entry;
    entry.name = line.word(1).toString();
    entry.module = module;
    entry.nameSpace = resolver.uri(option(line, u"namespace"));
    entry.encoding = option(line, u"encoding").toString();
    entry.defaultAction = option(line, u"action").toString().replace(QStringLiteral("{ns}"), entry.nameSpace);
    if (option(line, u"style") == u"document")
        entry.options = soap::InvokeOption::Document;
    return entry;
}

soap::OperationParameter parameterOf(const CatalogueLine &line, QStringView nsKey, const TypeResolver &resolver)
{
    soap::OperationParameter parameter{resolver.intern(line.word(0)), resolver.ref(line.word(1), nsKey), {}};
    if (line.has(u"inout"))
        parameter.direction = soap::ParameterDirection::InOut;
    else if (line.has(u"out"))
        parameter.direction = soap::ParameterDirection::Out;
    return parameter;
}

// Parses lines that follow an interface line, up to the next interface; returns the position reached.
struct InterfaceBlock
{
    soap::InterfaceEntry entry;
    bool freightEntries = false;
    QStringView nsKey;
};

void finishOperation(
    InterfaceBlock &block, const std::vector<const CatalogueLine *> &parameterLines, const TypeResolver &resolver)
{
    if (block.freightEntries)
        addFreightEntries(block.entry, block.entry.operations.last(), parameterLines, resolver);
}

} // namespace

std::vector<const CatalogueLine *> registerInterfaces(
    const QString &module, const std::vector<const CatalogueLine *> &lines, const TypeResolver &resolver)
{
    std::vector<const CatalogueLine *> uses;
    std::vector<InterfaceBlock> blocks;
    std::vector<const CatalogueLine *> parameterLines;
    enum class Child { None, Operation, Method } child = Child::None;
    auto closeOperation = [&] {
        if (child == Child::Operation)
            finishOperation(blocks.back(), parameterLines, resolver);
        parameterLines.clear();
        child = Child::None;
    };
    for (const CatalogueLine *linePointer : lines) {
        const CatalogueLine &line = *linePointer;
        const QStringView word = line.word(0);
        if (line.child) {
            if (child == Child::Operation) {
                blocks.back().entry.operations.last().parameters.append(
                    parameterOf(line, blocks.back().nsKey, resolver));
                parameterLines.push_back(&line);
            } else if (child == Child::Method && word == u"param") {
                const QStringView attributes = line.word(2);
                blocks.back().entry.parameters.append(
                    {blocks.back().entry.methods.last().name, resolver.intern(line.word(1)), {},
                        attributes == u"-" ? QString() : attributes.toString(), flagsOf(line.from(3))});
            } else {
                line.fail("unexpected indented line");
            }
            continue;
        }
        closeOperation();
        if (word == u"interface") {
            blocks.push_back({interfaceOf(module, line, resolver), option(line, u"entries") == u"freight",
                option(line, u"namespace")});
        } else if (word == u"use") {
            uses.push_back(&line);
        } else if (blocks.empty()) {
            line.fail("operation before any interface");
        } else if (word == u"op") {
            soap::Operation operation;
            operation.name = resolver.intern(line.word(1));
            if (line.word(2) == u"->")
                operation.result = resolver.ref(line.word(3), blocks.back().nsKey);
            blocks.back().entry.operations.append(std::move(operation));
            child = Child::Operation;
        } else if (word == u"method") {
            blocks.back().entry.methods.append(
                {resolver.intern(line.word(1)), {}, line.word(2).toString(), flagsOf(line.from(3))});
            child = Child::Method;
        } else {
            line.fail("unknown line");
        }
    }
    closeOperation();
    for (InterfaceBlock &block : blocks)
        soap::InvokableRegistry::instance().add(std::move(block.entry));
    return uses;
}

} // namespace webservices
