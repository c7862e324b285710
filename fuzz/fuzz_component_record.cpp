// Feeds arbitrary bytes to the component record reader: every input must end in a result,
// never in a crash, a hang or a huge allocation.
//   build/fuzz/bin/fuzz_component_record -max_len=4096 corpus/

#include "uComponentStream.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {

// Replays one input through five read paths of the component streaming code and writes a component
// back after each. The two local classes supply the targets: their class info ties property names
// to plain fields, with the frame class used both as a nested object and as the collection's item
// type. The entry point registers the component classes once, then gives each pass its own buffer
// and target, so no pass sees fields or a read position left by another.
class TFuzzFrame : public TNestedPersistent
{
public:
    OB_STORED_CLASS
    qint32 Width = 1;
    quint32 Style = 0;
};

const TClassInfo &TFuzzFrame::StaticClassInfo()
{
    using P = TProps<TFuzzFrame>;
    // Built on the first call, so the base class info is fetched then, whatever the order of
    // static initialisation. The default of 1 matches the initializer of Width; change both
    // together.
    static const TClassInfo info("TFuzzFrame", &TNestedPersistent::StaticClassInfo(),
                                 {P::Integer("Width", &TFuzzFrame::Width).Default(1),
                                  P::Set("Style", &TFuzzFrame::Style, {"a", "b", "c"})});
    return info;
}

// One property of every kind, so that every branch of the reader can be reached.
class TFuzzObject : public TComponent
{
public:
    OB_STORED_CLASS
    using TComponent::TComponent;
    qint32 I = 0;
    qint32 Color = 0;
    bool B = false;
    int E = 0;
    quint32 S = 0;
    QChar Ch;
    double F = 0;
    qint64 L = 0;
    QString T;
    QStringList Lines;
    TFuzzFrame Frame;
    TCollectionOf<TFuzzFrame> Items;
    // Not owned: nothing in this class deletes it.
    TComponent *Ref = nullptr;
    QString OnEvent;
    bool Tolerant = false;
    // The answer depends on the flag alone, so the same bytes can be read under both answers.
    bool ReadError(const QString &) override { return Tolerant; }
};

const TClassInfo &TFuzzObject::StaticClassInfo()
{
    using P = TProps<TFuzzObject>;
    static const TClassInfo info(
        "TFuzzObject", &TComponent::StaticClassInfo(),
        {
            P::Integer("I", &TFuzzObject::I),
            P::Integer("Color", &TFuzzObject::Color).Idents({{0, "clBlack"}, {255, "clRed"}}),
            P::Boolean("B", &TFuzzObject::B),
            P::Enum("E", &TFuzzObject::E, {"eA", "eB", "eC"}),
            P::Set("S", &TFuzzObject::S, {"sA", "sB"}),
            P::Char("Ch", &TFuzzObject::Ch),
            P::Float("F", &TFuzzObject::F),
            P::Int64("L", &TFuzzObject::L),
            P::String("T", &TFuzzObject::T),
            P::Strings("Lines", &TFuzzObject::Lines),
            P::Object("Frame", &TFuzzObject::Frame),
            P::Collection("Items", &TFuzzObject::Items),
            P::Component("Ref", &TFuzzObject::Ref),
            P::Event("OnEvent", &TFuzzObject::OnEvent),
        });
    return info;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    // libFuzzer calls this function many times in one process; the static initializer keeps
    // registration to the first call.
    static const bool registered = [] {
        RegisterClass<TFuzzObject>();
        RegisterClass<TComponent>();
        return true;
    }();
    (void)registered;

    const QByteArray bytes(reinterpret_cast<const char *>(Data), qsizetype(Size));
    for (int mode = 0; mode < 5; ++mode) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        TFuzzObject target;
        // Modes 0 and 1 make the same call and differ only in this flag.
        target.Tolerant = (mode == 1);
        std::unique_ptr<TComponent> created;
        switch (mode) {
        case 0:
        case 1:
            ReadComponentRecord(buffer, target);
            break;
        case 2:
            SkipComponentRecord(buffer);
            break;
        case 3:
            ReadComponentRecord(buffer, created);
            break;
        case 4:
            ReadResourceRecord(buffer, target);
            break;
        }
        // What was read must write again.
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        // Read results are not checked, so a partly filled target is written too. After mode 2, or
        // when mode 3 creates nothing, this writes the target with its initial values.
        WriteComponentRecord(out, created ? *created : static_cast<TComponent &>(target));
    }
    return 0;
}
