#include "testsupport/ImpressoraFiscalSimulada.h"

namespace pellurix {

bool ImpressoraFiscalSimulada::registrar(const QString& operacao, const QString& detalhe)
{
    if (m_falhas.contains(operacao)) {
        m_erro = QStringLiteral("Falha simulada em ") + operacao + QLatin1Char('.');
        return false;
    }
    m_erro.clear();
    m_operacoes << (detalhe.isEmpty() ? operacao : operacao + QLatin1Char(' ') + detalhe);
    return true;
}

bool ImpressoraFiscalSimulada::abrirPorta()
{
    return registrar(QStringLiteral("ABRE_PORTA"));
}
bool ImpressoraFiscalSimulada::leituraX()
{
    return registrar(QStringLiteral("LEITURA_X"));
}
bool ImpressoraFiscalSimulada::reducaoZ()
{
    return registrar(QStringLiteral("REDUCAO_Z"));
}
bool ImpressoraFiscalSimulada::leituraMemoriaFiscal(const QString& inicial, const QString& final, bool completa)
{
    return registrar(QStringLiteral("MEMORIA_FISCAL"),
        inicial + QLatin1Char(' ') + final + QLatin1Char(' ') + (completa ? QLatin1Char('C') : QLatin1Char('S')));
}
bool ImpressoraFiscalSimulada::programaTruncamento(int escolha)
{
    return registrar(QStringLiteral("TRUNCAMENTO"), QString::number(escolha));
}
bool ImpressoraFiscalSimulada::programaFormaPagamento(const QString& descricao, bool vinculadaTef)
{
    return registrar(
        QStringLiteral("FORMA_PAGAMENTO"), descricao + (vinculadaTef ? QStringLiteral(" TEF") : QString()));
}
bool ImpressoraFiscalSimulada::programaAliquota(const QString& indiceEAliquota)
{
    return registrar(QStringLiteral("ALIQUOTA"), indiceEAliquota);
}
bool ImpressoraFiscalSimulada::programaHorarioVerao()
{
    return registrar(QStringLiteral("HORARIO_VERAO"));
}
bool ImpressoraFiscalSimulada::acionaGaveta()
{
    return registrar(QStringLiteral("GAVETA"));
}

// A failing read answers what a printer that did not answer gives: no number, no counter, no rates.
int ImpressoraFiscalSimulada::numeroCupom()
{
    return registrar(QStringLiteral("NUMERO_CUPOM")) ? m_numeroCupom : 0;
}
QString ImpressoraFiscalSimulada::contadorReducaoZ()
{
    return registrar(QStringLiteral("CONTADOR_Z")) ? m_contadorZ : QString();
}
QStringList ImpressoraFiscalSimulada::aliquotas()
{
    return registrar(QStringLiteral("ALIQUOTAS")) ? m_aliquotas : QStringList();
}

} // namespace pellurix
