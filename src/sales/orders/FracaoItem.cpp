#include "sales/orders/FracaoItem.h"

#include "shared/ini/ArquivoIni.h"

namespace pellurix {

Decimal Proxima_Fracao(int n, Decimal& soma)
{
    Decimal q = Decimal(1).dividido(Decimal(n), 2, Arredondamento::MeioParaPar);
    soma += q;
    if (soma.arredondado(2, Arredondamento::MeioParaCima) == Decimal::fromString(u"0.99")) {
        q = Decimal::fromString(u"0.34");
        soma = {};
    } else if (soma == Decimal(1)) {
        soma = {};
    }
    return q;
}

QStringList Fracoes_Pizzaria(const QString& arquivoIni)
{
    const QString texto = ArquivoIni(arquivoIni).valor(QStringLiteral("PIZZARIA"), QStringLiteral("Fracao"), QString());
    QStringList entradas;
    QString atual;
    bool entreAspas = false;
    for (const QChar c : texto) {
        if (c == QLatin1Char('"'))
            entreAspas = !entreAspas;
        else if (c == QLatin1Char('|') && !entreAspas) {
            if (!atual.trimmed().isEmpty())
                entradas << atual.trimmed();
            atual.clear();
        } else
            atual += c;
    }
    if (!atual.trimmed().isEmpty())
        entradas << atual.trimmed();
    return entradas;
}

namespace {
std::function<int(const QString&)>& dialogoFracao()
{
    static std::function<int(const QString&)> dialogo;
    return dialogo;
}
} // namespace

void definirDialogoFracao(std::function<int(const QString& nomeProduto)> dialogo)
{
    dialogoFracao() = std::move(dialogo);
}

int Escolhe_Fracao(const QString& nomeProduto)
{
    return dialogoFracao() ? dialogoFracao()(nomeProduto) : 0;
}

int Qtde_Da_Fracao(const QString& entrada)
{
    return !entrada.isEmpty() && entrada.at(0).isDigit() ? entrada.at(0).digitValue() : 1;
}

} // namespace pellurix
