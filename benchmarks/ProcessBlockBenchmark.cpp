// Cost of VyrAudioProcessor::processBlock on stereo 48 kHz audio, against a
// bare chain of the same framework filters, delay line and std::tanh. The
// ramping case moves every parameter every block the way the VST3 wrapper
// delivers host automation; the delivery cases time that delivery alone, on
// VYR and on a processor with the same layout and no listener of ours.

#include "HostAutomation.h"
#include "ProcessBlockScenario.h"
#include "processor/VyrAudioProcessor.h"
#include "tests/support/TemporaryHome.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace
{
using processBlockScenario::makeNoise;
using processBlockScenario::sampleRate;
using processBlockScenario::Scenario;

void processBlockBenchmark(benchmark::State& state, Scenario scenario)
{
    const int blockSize = static_cast<int>(state.range(0));
    VyrAudioProcessor processor;
    processBlockScenario::prepare(processor, scenario, blockSize);

    const auto source = makeNoise(blockSize);
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    HostAutomation automation(processor, sampleRate, blockSize);
    for (auto _ : state)
    {
        if (scenario == Scenario::ramping)
            automation.deliverNextBlock();
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom(ch, 0, source, ch, 0, blockSize);
        processor.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}

// The parameter tree of VYR without VYR: what the framework's delivery costs
// with no listener of ours behind it.
class LayoutOnlyProcessor final : public juce::AudioProcessor
{
public:
    LayoutOnlyProcessor()
        : parameters(*this, nullptr, "VYRParamsV1", VyrAudioProcessor::createParameterLayout())
    {
    }

    const juce::String getName() const override { return "layout"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}

private:
    juce::AudioProcessorValueTreeState parameters;
};

// The ramping case's parameter delivery alone, per block of the given size.
template <typename Processor>
void deliveryBenchmark(benchmark::State& state)
{
    const int blockSize = static_cast<int>(state.range(0));
    Processor processor;
    HostAutomation automation(processor, sampleRate, blockSize);
    for (auto _ : state)
        automation.deliverNextBlock();
    state.SetItemsProcessed(state.iterations() * blockSize);
}

// The same framework objects per sample and channel, without smoothing,
// parameter reads or bookkeeping.
class BareChain
{
public:
    void prepare(int blockSize)
    {
        using Coefficients = juce::dsp::IIR::Coefficients<float>;
        const juce::dsp::ProcessSpec spec{sampleRate, static_cast<juce::uint32>(blockSize), 2};
        for (auto* svf : {&highPass, &lowPass})
        {
            svf->prepare(spec);
            svf->setResonance(0.70710677f);
        }
        highPass.setType(juce::dsp::StateVariableTPTFilterType::highpass);
        lowPass.setType(juce::dsp::StateVariableTPTFilterType::lowpass);
        highPass.setCutoffFrequency(10.0f);
        lowPass.setCutoffFrequency(20000.0f);
        const Coefficients::Ptr designs[] = {Coefficients::makeHighPass(sampleRate, 20.0f, 0.7f),
                                             Coefficients::makeHighPass(sampleRate, 12.0f, 0.707f),
                                             Coefficients::makeBandPass(sampleRate, 1000.0f, 0.7f),
                                             Coefficients::makeLowPass(sampleRate, 20000.0f, 0.7f)};
        for (int stage = 0; stage < 4; ++stage)
            for (int ch = 0; ch < 2; ++ch)
            {
                filters[stage][ch].coefficients = designs[stage];
                filters[stage][ch].reset();
            }
        delay.setMaximumDelayInSamples(296);
        delay.prepare(spec);
        delay.setDelay(0.0f);
    }

    void process(juce::AudioBuffer<float>& buffer)
    {
        const int n = buffer.getNumSamples();
        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < 2; ++ch)
            {
                float* data = buffer.getWritePointer(ch);
                const float x = data[i];
                float s = lowPass.processSample(ch, highPass.processSample(ch, x));
                s = filters[0][ch].processSample(s) * driveGain;
                s = filters[1][ch].processSample(s);
                s = filters[2][ch].processSample(s);
                s = filters[3][ch].processSample(s);
                s = std::tanh(s);
                delay.pushSample(ch, s);
                data[i] = delay.popSample(ch) * 0.5f + x;
            }
    }

private:
    juce::dsp::StateVariableTPTFilter<float> highPass, lowPass;
    juce::dsp::IIR::Filter<float> filters[4][2];
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> delay;
    float driveGain = juce::Decibels::decibelsToGain(18.0f);
};

void bareChainBenchmark(benchmark::State& state)
{
    const int blockSize = static_cast<int>(state.range(0));
    juce::ScopedNoDenormals noDenormals;
    BareChain chain;
    chain.prepare(blockSize);
    const auto source = makeNoise(blockSize);
    juce::AudioBuffer<float> buffer(2, blockSize);
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom(ch, 0, source, ch, 0, blockSize);
        chain.process(buffer);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
}

// On a shared machine other load only ever adds time: the fastest repetition
// is the best estimate of the code's own cost.
double fastest(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

void blockSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(32)->Arg(128)->Arg(512)->ComputeStatistics("min", fastest);
}

BENCHMARK_CAPTURE(processBlockBenchmark, static, Scenario::staticParameters)->Apply(blockSizes);
BENCHMARK_CAPTURE(processBlockBenchmark, ramping, Scenario::ramping)->Apply(blockSizes);
BENCHMARK_CAPTURE(processBlockBenchmark, limiter, Scenario::limiter)->Apply(blockSizes);
BENCHMARK(bareChainBenchmark)->Apply(blockSizes);
BENCHMARK_TEMPLATE(deliveryBenchmark, VyrAudioProcessor)->Apply(blockSizes);
BENCHMARK_TEMPLATE(deliveryBenchmark, LayoutOnlyProcessor)->Apply(blockSizes);

// Prints, after the usual table, ns per stereo frame, the real-time factor
// and each case's ratio to the bare chain at the same block size.
class FrameReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
        {
            const auto name = run.run_name.str();
            if (!juce::String(name).startsWith("processBlock") &&
                !juce::String(name).startsWith("bareChain") &&
                !juce::String(name).startsWith("delivery"))
                continue;
            // With repetitions the fastest counts; without, the one run.
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate ? run.aggregate_name != "min" : run.repetitions > 1)
                continue;
            // The "min" of a rate is the slowest repetition: take the time instead.
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const auto blockSize = std::stod(run.run_name.args);
            if (seconds > 0.0 && blockSize > 0.0)
                nsPerFrame[run.run_name.str()] = seconds * 1e9 / blockSize;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (nsPerFrame.empty())
            return;
        std::printf("\n%-48s %10s %12s %9s %9s\n", "case", "ns/frame", "x realtime", "vs bare",
                    "vs static");
        for (const auto& [name, ns] : nsPerFrame)
        {
            const auto size = name.substr(name.rfind('/'));
            std::printf("%-48s %10.2f %12.1f %9.3f %9.3f\n", name.c_str(), ns,
                        1e9 / (ns * sampleRate), ratioTo("bareChainBenchmark" + size, ns),
                        ratioTo("processBlockBenchmark/static" + size, ns));
        }

        // The ramping case holds the delivery of the host's changes, which
        // the static case has not: without it, ramping against static and
        // against the limiter on, the limiter running for most of its frames.
        std::printf("\n%-48s %10s %9s %11s\n", "ramping without its delivery", "ns/frame",
                    "vs static", "vs limiter");
        for (const auto& [name, ns] : nsPerFrame)
        {
            if (!juce::String(name).startsWith("processBlockBenchmark/ramping/"))
                continue;
            const auto size = name.substr(name.rfind('/'));
            const auto delivery = nsPerFrame.find("deliveryBenchmark<VyrAudioProcessor>" + size);
            if (delivery == nsPerFrame.end())
                continue;
            const double own = ns - delivery->second;
            std::printf("%-48s %10.2f %9.3f %11.3f\n", ("ramping" + size).c_str(), own,
                        ratioTo("processBlockBenchmark/static" + size, own),
                        ratioTo("processBlockBenchmark/limiter" + size, own));
        }
    }

private:
    double ratioTo(const std::string& reference, double ns) const
    {
        const auto found = nsPerFrame.find(reference);
        return found != nsPerFrame.end() ? ns / found->second : 0.0;
    }

    std::map<std::string, double> nsPerFrame;
};
} // namespace

int main(int argc, char** argv)
{
    // A processor installs presets under HOME: keep it away from the real one.
    const TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
