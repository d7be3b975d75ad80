// NetConnection and NetStream: a stream plays a video file of the movie's folder as far as its
// scripts see it (its status events and metadata); the stage shows no video.
#include <string>

#include "stage/script/Classes.h"
#include "stage/script/Convert.h"

namespace script {

namespace {

// Calls the stream's handler on the next frame, as Flash tells of a stream's progress.
void Later(Vm& vm, const Value& stream, const char* handler, Value argument) {
    vm.AddTimer(stream, Value(), handler, 0, {std::move(argument)}, false);
}

Value Info(Vm& vm, const char* level, const char* code) {
    Object* info = vm.NewObject();
    // A for-in loop meets the newest first: level, then code.
    info->Set(vm, "code", Value(code));
    info->Set(vm, "level", Value(level));
    return Value(info);
}

void Status(Vm& vm, const Value& stream, const char* level, const char* code) {
    Later(vm, stream, "onStatus", Info(vm, level, code));
}

Value Play(Vm& vm, const Value& self, Args& args) {
    if (self.ObjectOrNull() == nullptr) {
        return Value();
    }
    const std::optional<std::string> file = vm.Host().ReadFile(ToString(vm, Arg(args, 0)));
    if (!file) {
        Status(vm, self, "error", "NetStream.Play.StreamNotFound");
        return Value();
    }
    Status(vm, self, "status", "NetStream.Play.Start");
    Status(vm, self, "status", "NetStream.Buffer.Full");
    Later(vm, self, "onMetaData", FlvMetadata(vm, *file));
    return Value();
}

// Nothing is buffered, so a seek is done at once.
Value Seek(Vm& vm, const Value& self, Args&) {
    if (self.ObjectOrNull() != nullptr) {
        Args info{Info(vm, "status", "NetStream.Seek.Notify")};
        vm.CallMethod(self, "onStatus", info);
    }
    return Value();
}

Value Connect(Vm&, const Value&, Args& args) {
    return Value(Arg(args, 0).IsNull());  // only the local connection opens
}

Value Nothing(Vm&, const Value&, Args&) {
    return Value();
}

}  // namespace

void InstallNetStream(Vm& vm) {
    Object* connection = vm.NewObject();
    vm.global->Define(vm, "NetConnection", Value(vm.NewClass(connection, Nothing)), kDontEnum);
    vm.Method(connection, "connect", Connect);
    vm.Method(connection, "close", Nothing);

    Object* stream = vm.NewObject();
    vm.global->Define(vm, "NetStream", Value(vm.NewClass(stream, Nothing)), kDontEnum);
    vm.Method(stream, "play", Play);
    vm.Method(stream, "seek", Seek);
    for (const char* name : {"pause", "close", "setBufferTime"}) {
        vm.Method(stream, name, Nothing);
    }
}

}  // namespace script
