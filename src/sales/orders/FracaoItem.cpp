/*
 * Splits one whole product into fractional order lines whose quantities add up to exactly 1, and
 * prices them so the whole costs the mean of its fractions' prices. Proxima_Fracao proposes a
 * quantity and Total_Linha then prices that line, sharing the running sum, prices and totals;
 * Fracao_Excluida gives a deleted part back. The free functions read the fraction choices from an
 * INI file and pass the question to a registered dialog.
 */
#include "sales/orders/FracaoItem.h"

#include "shared/core/Sessao.h"
#include "shared/ini/ArquivoIni.h"

#include <utility>

namespace pellurix {

void FracoesItem::novoInteiro(int n)
{
    m_partes = n;
    m_soma = {};
    m_precos.clear();
    m_totais = {};
}

Decimal FracoesItem::Proxima_Fracao(int n)
{
    if (n != m_partes)
        novoInteiro(n);
    // Rounded parts need not fill the whole: for n = 3 each is 0.33, so the last line is proposed
    // as 1 - 0.66 = 0.34.
    const Decimal parte = Decimal(1).dividido(Decimal(n), 2, Arredondamento::MeioParaPar);
    // The fractions proposed of this whole, counted from their sum: a deletion gives its part back.
    int feitas = int(m_soma.dividido(parte, 0, Arredondamento::MeioParaPar).parteInteira());
    if (feitas >= n || m_soma >= Decimal(1) || m_soma.negativo()) {
        novoInteiro(n);
        feitas = 0;
    }
    if (feitas == 0) {
        m_precos.clear();
        m_totais = {};
    }
    m_propostaUltima = feitas >= n - 1;
    if (m_propostaUltima) {
        m_proposta = Decimal(1) - m_soma;
        // A zero sum now stands for a completed whole as well as for none begun; Fracao_Excluida
        // relies on this.
        m_soma = {};
    } else {
        m_proposta = parte;
        m_soma += parte;
    }
    return *m_proposta;
}

Decimal FracoesItem::Total_Linha(const Decimal& qtde, const Decimal& unitario, Arredondamento modo)
{
    const Decimal produto = (qtde * unitario).arredondado(2, modo);
    // Each proposal serves one call, even when the quantity was changed and the line gets its
    // plain product.
    const std::optional<Decimal> proposta = std::exchange(m_proposta, std::nullopt);
    if (!proposta || !(qtde == *proposta))
        return produto;
    if (!m_propostaUltima) {
        m_precos << unitario;
        m_totais += produto;
        return produto;
    }
    // The whole costs the mean of its fractions' prices; the last line takes what the others left of it.
    Decimal precos = unitario;
    for (const Decimal& p : std::as_const(m_precos))
        precos += p;
    const bool todas = m_precos.size() == m_partes - 1;
    // Thirds at 30, 36 and 42: the mean is 36.00, the first two lines took 9.90 + 11.88, so the
    // last gets 14.22.
    const Decimal resto = precos.dividido(Decimal(m_partes), 2, modo) - m_totais;
    m_precos.clear();
    m_totais = {};
    return todas ? resto : produto;
}

void FracoesItem::Fracao_Excluida(const Decimal& qtde)
{
    // With halves, deleting 0.50 from a completed whole reopens it at 0.50, and the next proposal
    // is the closing half.
    m_soma = m_soma.isZero() ? Decimal(1) - qtde : m_soma - qtde;
    if (m_soma.negativo())
        m_soma = {};
    // The lines of the whole are no longer known one by one: its last line is priced as any other.
    m_precos.clear();
    m_totais = {};
}

QString Arquivo_Pizzaria()
{
    return sessao().sPastaSistema + kArquivoPizzaria;
}

bool Cria_Pizzaria_Ini_Padrao(const QString& pastaSistema)
{
    ArquivoIni ini(pastaSistema + kArquivoPizzaria);
    if (ini.existe())
        return true;
    ini.gravar(QStringLiteral("PIZZARIA"), QStringLiteral("Fracao"),
        QStringLiteral("2 - MEIA (1/2)|3 - TERÇO (1/3)|4 - QUARTO (1/4)"));
    return ini.salvar();
}

QStringList Fracoes_Pizzaria(const QString& arquivoIni)
{
    const QString texto = ArquivoIni(arquivoIni).valor(QStringLiteral("PIZZARIA"), QStringLiteral("Fracao"), QString());
    QStringList entradas;
    QString atual;
    bool entreAspas = false;
    for (const QChar c : texto) {
        // Quotes are dropped from the entry, and a bar between them is text, not a separator.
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
    // Only the first character counts: "3 - TERÇO (1/3)" gives 3, and an entry without a leading
    // digit gives 1.
    return !entrada.isEmpty() && entrada.at(0).isDigit() ? entrada.at(0).digitValue() : 1;
}

} // namespace pellurix
