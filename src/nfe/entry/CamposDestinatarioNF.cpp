/*
 * Applies the rules that run when the operator leaves or changes recipient fields, and runs the
 * timer that reports a slow number search. The field rules work on the header in place and query
 * CLIENTES only when the page lacks the answer. The timer is armed and disarmed around the search,
 * usually through VigiaNumeroArmado.
 */
#include "nfe/entry/CamposDestinatarioNF.h"

#include "nfe/entry/DestinatarioNF.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AvisoAguarde.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace pellurix::nfe {

void Codigo_Cliente_Saida(NotaEntrada& nota)
{
    CabecalhoNF& c = nota.cab;
    c.codigoCliente = c.codigoCliente.trimmed();
    if (c.codigoCliente.isEmpty() || c.codigoCliente == QLatin1String("1"))
        return;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NOME, CGC_CPF FROM CLIENTES WHERE CODIGO_CLIENTE = ?"), { c.codigoCliente.toInt() });
    if (!q.next() || textoDoCampo(q, 0).isEmpty())
        return;
    // The same document and name mean this client is already on the page, so the load is skipped
    // and the other recipient fields keep what they hold.
    if (c.cnpjCpf == textoDoCampo(q, 1) && c.nomeCliente == textoDoCampo(q, 0))
        return;
    Carrega_Cliente_NF(nota);
}

void Isento_IE_Clicado(NotaEntrada& nota, bool isento)
{
    CabecalhoNF& c = nota.cab;
    c.isentoIE = isento;
    if (isento) {
        c.indiceIndicadorIE = IndicadorIsento;
        c.inscEstRg.clear();
        return;
    }
    // Unticking the box never overwrites a registration that is already filled in.
    if (!c.inscEstRg.trimmed().isEmpty())
        return;
    if (c.cnpjCpf.trimmed().isEmpty()) {
        c.indiceIndicadorIE = IndicadorNaoContribuinte;
        return;
    }
    // The document is searched both as typed and in its formatted form, so either way of storing
    // it is found.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT INSC_EST_RG FROM CLIENTES WHERE CGC_CPF = ? OR CGC_CPF = ?"),
        { c.cnpjCpf.trimmed(), Formata_CPF_CNPJ(c.cnpjCpf) });
    const QString ie = q.next() ? textoDoCampo(q, 0).trimmed() : QString();
    // A stored "ISENTO" is turned into blank, since it would contradict the box just unticked.
    c.inscEstRg = ie.toUpper() == QLatin1String("ISENTO") ? QString() : ie;
}

bool Tecla_IE_Aceita(QChar tecla)
{
    return tecla.isDigit() || tecla == QChar(8) || tecla == QChar(9) || tecla == QChar(13) || tecla == QChar(27);
}

VigiaNumeroNF::VigiaNumeroNF(int intervaloMs, QObject* pai)
    : QObject(pai)
{
    m_timer.setInterval(intervaloMs);
    // Single shot, with the restart in disparou: the next interval counts from the moment the
    // warning is closed, so warnings do not pile up while one is open.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &VigiaNumeroNF::disparou);
}

void VigiaNumeroNF::armar()
{
    m_timer.start();
}

void VigiaNumeroNF::desarmar()
{
    m_timer.stop();
    // The wait window is opened by disparou, so it has to be closed here or it would outlive the
    // search.
    fecharAvisoAguarde();
}

void VigiaNumeroNF::disparou()
{
    ExibeMsg(
        QString::fromUtf8(
            "MSG-28052024161633|Favor entrar em contato com o suporte e mostrar essa mensagem.|O sistema não "
            "conseguiu encontrar o próximo número de NF.|Clique OK para tentar por mais 10 segundos.||O sistema está "
            "em modo de sequência numérica especial (NF_NR_FORCA_SEQUENCIA),|porém não está conseguindo encontrar o "
            "próximo número a emitir.Verifique o conteúdo da configuração \"NF_NR_FORCA_SEQUENCIA\" e se ela contém "
            "o número da ultima NF gravada nesta filial."),
        QStringLiteral("Alerta NR NF"), MsgAviso);
    mostrarAvisoAguarde(QString::fromUtf8("Aguarde, procurando próximo Nr. NF..."));
    // Lets the wait window paint itself before control goes back to the search.
    QCoreApplication::processEvents();
    m_timer.start();
}

} // namespace pellurix::nfe
