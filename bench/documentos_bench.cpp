// Cost per call of the document checks and the amount formatting, against the floor: a bare loop over
// the same digits (a weighted sum, as the check digits need). Run by hand:
//   documentos_bench [iterations]
#include "TamanhoBench.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/numeros/Extenso.h"
#include "shared/numeros/FormatoNumero.h"

#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace pellurix;

namespace {
// Each routine is wrapped in a lambda that calls it k times over a small table of inputs and
// returns a running sum. nsPorChamada times that lambda and adds the sum to this volatile
// variable, so the compiler cannot drop the work as unused. The two floor loops supply the
// divisors for the last column: the CPF check and the punctuated component are set against 11
// digits, while the CNPJ check, the formatting and the amount in words are set against 14.
volatile long long g_sumidouro = 0;

double nsPorChamada(long long n, const std::function<long long(long long)>& corpo)
{
    // One warm-up pass, then the best of three measured passes.
    g_sumidouro = g_sumidouro + corpo(n / 10 + 1);
    // Starts above any real timing, so the first pass replaces it. The minimum is kept because
    // interruptions can only add time to a pass.
    double melhor = 1e300;
    for (int r = 0; r < 3; ++r) {
        const auto inicio = std::chrono::steady_clock::now();
        g_sumidouro = g_sumidouro + corpo(n);
        const auto fim = std::chrono::steady_clock::now();
        // The body must loop exactly n times for this division to give the cost of one call.
        melhor = std::min(melhor, std::chrono::duration<double, std::nano>(fim - inicio).count() / double(n));
    }
    return melhor;
}

// The floor: the digits read from the text and weighted, nothing else.
long long somaPesada(const char16_t* d, int n)
{
    long long s = 0;
    // The weights run from n + 1 down to 2. For "52998224725" with n = 11 the sum is 5*12 + 2*11 +
    // 9*10 + ... + 5*2 = 407.
    for (int i = 0; i < n; ++i)
        s += (d[i] - u'0') * (n + 1 - i);
    return s;
}
} // namespace

int main(int argc, char** argv)
{
    const long long n = argc > 1 ? std::atoll(argv[1]) : bench::tamanho(2000000, 40);

    // Four entries, so that i & 3 cycles through them without a division; a table of another size
    // needs another mask. The last CPF differs from the first only in its final digit.
    const std::vector<QString> cpfs = { QStringLiteral("52998224725"), QStringLiteral("11144477735"),
        QStringLiteral("12345678909"), QStringLiteral("52998224724") };
    const std::vector<QString> cnpjs = { QStringLiteral("11222333000181"), QStringLiteral("11444777000161"),
        QStringLiteral("11222333000180"), QStringLiteral("00000000000000") };
    const std::vector<QString> cpfsPontuados = { QStringLiteral("529.982.247-25"), QStringLiteral("111.444.777-35") };
    const std::vector<Decimal> valores = { Decimal::fromString(u"1234.56"), Decimal::fromString(u"0.99"),
        Decimal::fromString(u"987654321.09"), Decimal::fromString(u"1000001") };

    const double pisoCpf = nsPorChamada(n, [&](long long k) {
        long long s = 0;
        for (long long i = 0; i < k; ++i)
            s += somaPesada(reinterpret_cast<const char16_t*>(cpfs[i & 3].utf16()), 11);
        return s;
    });
    const double pisoCnpj = nsPorChamada(n, [&](long long k) {
        long long s = 0;
        for (long long i = 0; i < k; ++i)
            s += somaPesada(reinterpret_cast<const char16_t*>(cnpjs[i & 3].utf16()), 14);
        return s;
    });
    const double cpf = nsPorChamada(n, [&](long long k) {
        long long s = 0;
        for (long long i = 0; i < k; ++i)
            s += cpfValido(cpfs[i & 3]);
        return s;
    });
    const double cnpj = nsPorChamada(n, [&](long long k) {
        long long s = 0;
        for (long long i = 0; i < k; ++i)
            s += cnpjValido(cnpjs[i & 3]);
        return s;
    });
    // Built once outside the timed lambda, so its construction does not count; each timed call is
    // one setTexto followed by one Valida.
    TChecaCPF_CNPJ checador;
    checador.setExibirMensagem(false);
    const double componente = nsPorChamada(n / 4, [&](long long k) {
        long long s = 0;
        for (long long i = 0; i < k; ++i) {
            checador.setTexto(cpfsPontuados[i & 1]);
            s += checador.Valida();
        }
        return s;
    });
    const double formato = nsPorChamada(n / 4, [&](long long k) {
        long long s = 0;
        for (long long i = 0; i < k; ++i)
            s += Formata_Valor_Casas(2, valores[i & 3]).size();
        return s;
    });
    // Fewer calls than the other rows, yet the figure stays comparable because it is divided by
    // this same reduced count. The default of 40 for a small run still leaves 2 calls here.
    const double extenso = nsPorChamada(n / 20, [&](long long k) {
        long long s = 0;
        for (long long i = 0; i < k; ++i)
            s += ValorPorExtenso(valores[i & 3]).size();
        return s;
    });

    std::printf("%-44s %10s %8s\n", "routine", "ns/call", "x floor");
    std::printf("%-44s %10.1f %8s\n", "floor: weighted loop over 11 digits", pisoCpf, "1.0");
    std::printf("%-44s %10.1f %8s\n", "floor: weighted loop over 14 digits", pisoCnpj, "1.0");
    std::printf("%-44s %10.1f %8.1f\n", "cpfValido (11 digits)", cpf, cpf / pisoCpf);
    std::printf("%-44s %10.1f %8.1f\n", "cnpjValido (14 digits)", cnpj, cnpj / pisoCnpj);
    std::printf("%-44s %10.1f %8.1f\n", "TChecaCPF_CNPJ Texto + Valida (punctuated)", componente, componente / pisoCpf);
    std::printf("%-44s %10.1f %8.1f\n", "Formata_Valor_Casas(2, v) -> \"1.234,56\"", formato, formato / pisoCnpj);
    std::printf("%-44s %10.1f %8.1f\n", "ValorPorExtenso(v)", extenso, extenso / pisoCnpj);
    // Reading the sink once more ties the exit code to the computed sums; the code is 0 unless the
    // total happens to be 42.
    return g_sumidouro == 42 ? 1 : 0;
}
