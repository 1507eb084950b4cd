/*
 * Supports the sales screens around a fiscal coupon with free functions that keep no state between
 * calls. The payment check and the Z counter branch on the configured printer type: the first
 * reads the sale's rows, the second asks that type's driver. The last coupon number and the two
 * path functions depend on the user's local INI, either its contents or its path. The CPF/CNPJ
 * question is the one function here that updates the database: it checks the target names, looks
 * for a stored document, asks the user in a loop, then stores and commits before it answers.
 */
#include "devices/ApoioImpressoraFiscal.h"

#include "devices/ImpressoraFiscal.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/Transacao.h"
#include "shared/documentos/ChecagemCliente.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlQuery>
#include <algorithm>
#include <stdexcept>

namespace pellurix {

namespace {
// Tells a real document from punctuation alone: a text such as "..-" has no digit and counts as
// empty, which an isEmpty test would miss.
bool temDigito(const QString& texto)
{
    for (const QChar c : texto)
        if (c.isDigit())
            return true;
    return false;
}

// The table and field come from the calling screen's code; only the two documents that carry the
// buyer's document are accepted.
void exigirDestinoDocumento(const QString& tabela, const QString& campo)
{
    // The comparison is exact, case included. Another table is a programming mistake and not a
    // user error, so it throws instead of showing a message.
    if (tabela != QLatin1String("VEN_ORCA") && tabela != QLatin1String("VEN_NF"))
        throw std::logic_error("Pergunta_CPF_CNPJ_No_Cupom: tabela não prevista");
    exigirNomeSql(campo);
}
} // namespace

// Walks the payment lines in ORDER and stops at the first gap, so the user is told about one plan
// at a time. A sale without payment lines passes, because the loop never runs.
bool Valida_Planos_Pagamento_ECF(int chaveVenda)
{
    const bool epson = Retorna_TipoImpressoraFiscal() == EcfEpson;
    // The left join keeps a payment line whose plan has no row in PLANOS_PG; an inner join would
    // drop that line and let the sale pass unchecked.
    QSqlQuery planos = Executa_Select(QStringLiteral("select VP.CODIGO_PLANO, P.INDICE_ECF, P.NOME_PLANO_JUNTO_AO_ECF, "
                                                     "P.NOME from VEN_PLANO VP left join PLANOS_PG P on "
                                                     "P.CODIGO_PLANO = VP.CODIGO_PLANO where VP.CHAVE_TABELA = ? "
                                                     "order by VP.ORDEM"),
        { chaveVenda });
    while (planos.next()) {
        // Column 1 is INDICE_ECF and column 2 is NOME_PLANO_JUNTO_AO_ECF, so this choice depends
        // on the order of the select list above.
        const QString valor = textoDoCampo(planos, epson ? 1 : 2);
        if (!valor.trimmed().isEmpty())
            continue;
        const QString plano = textoDoCampo(planos, 0) + QStringLiteral(" - ") + textoDoCampo(planos, 3);
        const QString falta = epson
            ? QStringLiteral("Índice ECF do plano de pagamento deve ser configurado.|Índice ECF = ")
            : QStringLiteral("Nome plano junto ao ECF deve ser configurado.|Nome plano junto ao ECF = ");
        ExibeMsg(falta + QLatin1Char('"') + valor + QLatin1Char('"') + QStringLiteral("|Plano de pagamento: |") + plano,
            QStringLiteral("ECF - PLANO DE PAGAMENTO"), MsgErro);
        return false;
    }
    return true;
}

int getNumContadorReducaoZ()
{
    // Presentation mode is tested before the type, so it neither shows the warning below nor
    // reaches a driver.
    if (Modo_Apresentacao_ECF())
        return 0;
    const int tipo = Retorna_TipoImpressoraFiscal();
    if (tipo == EcfNenhuma) {
        ExibeMsg(QStringLiteral("Nenhuma impressora fiscal está configurada para o usuário(Operador) ")
                + QString::number(sessao().iCodigoUsuario)
                + QStringLiteral(": o contador de reduções Z não pode ser lido - getNumContadorReducaoZ()"),
            QStringLiteral("IMPRESSORA CUPOM FISCAL"), MsgAviso);
        return 0;
    }
    if (tipo != EcfBematech && tipo != EcfElgin && tipo != EcfDaruma && tipo != EcfUrano)
        return 0;
    DriverImpressoraFiscal* driver = driverImpressoraFiscal(tipo);
    if (!driver)
        return 0;
    const QString contador = driver->contadorReducaoZ().trimmed();
    // A text that is not a number also gives 0, since toInt answers 0 on failure; "0042" gives 42.
    return contador.isEmpty() ? 0 : contador.toInt();
}

int Le_Nr_Ultimo_Cupom_Fiscal()
{
    std::unique_ptr<ArquivoIni> ini;
    // The −1 lets a caller tell an unreadable INI from a missing key, which falls back to "0"
    // below.
    if (!Abre_Ini_Local(ini) || !ini)
        return -1;
    return ini->valor(QStringLiteral("Impressora"), QStringLiteral("NrUltimoCupomFiscal"), QStringLiteral("0"))
        .trimmed()
        .toInt();
}

QString Arquivo_Na_Pasta_Do_Operador(const QString& nome)
{
    const QString ini = Caminho_Ini_Local();
    // Takes the later of the two separators, so mixed paths work: for "C:\dados/op1.ini" the slash
    // at index 8 wins and left(9) keeps "C:\dados/". With no separator the index is −1, left(0) is
    // empty and the bare name is returned.
    const qsizetype barra = std::max(ini.lastIndexOf(QLatin1Char('\\')), ini.lastIndexOf(QLatin1Char('/')));
    return ini.left(barra + 1) + nome;
}

QString caminhoIniEpson()
{
    return Caminho_Ini_Local() + QStringLiteral("InterfaceEpson.ini");
}

bool Cria_Ini_Epson()
{
    ArquivoIni ini(caminhoIniEpson());
    // Leaving here keeps the values an operator has changed; the defaults below are written just
    // for a new file.
    if (ini.existe())
        return true;
    const QString secao = QStringLiteral("Impressora_Fiscal_Epson");
    ini.gravar(secao, QStringLiteral("Imp_Fiscal-Velocidade"), QStringLiteral("19200"));
    ini.gravar(secao, QStringLiteral("Imp_Fiscal-LinhasPorItem"), QStringLiteral("1"));
    ini.gravar(secao, QStringLiteral("Imp_Fiscal-CasasDecimaisQuant"), QStringLiteral("2"));
    ini.gravar(secao, QStringLiteral("Imp_Fiscal-CasasDecimaisPreco"), QStringLiteral("2"));
    ini.salvar();
    return true;
}

void Pergunta_CPF_CNPJ_No_Cupom(int chaveVenda, const QString& tabela, const QString& campo, QString& documento)
{
    // Cleared first so that each early return leaves it empty. Empty therefore does not mean the
    // sale has no document: the row may already hold one.
    documento.clear();
    // Must come before the first use of the names, which go into the database helpers as plain
    // text.
    exigirDestinoDocumento(tabela, campo);
    const QString chave = QString::number(chaveVenda);
    if (temDigito(MostraCampo_Txt(tabela, QStringLiteral("CHAVE_TABELA"), chave, campo)))
        return;
    if (ExibeMsg(QStringLiteral("Deseja informar o CPF/CNPJ no cupom fiscal ?"), QStringLiteral("CPF/CNPJ NO CUPOM"),
            MsgPergunta)
        != RespSim)
        return;
    QString digitado;
    for (;;) {
        digitado.clear();
        Exibe_DialogoBox(QStringLiteral("INFORME O CPF/CNPJ PARA CONSTAR NO CUPOM FISCAL"),
            QStringLiteral("Entre com CPF/CNPJ"), QString(), 0, Mascara_Edicao_CPF(), true, false, QString(), digitado);
        // Nothing typed (or the dialog closed): no document on the coupon.
        if (estadoInterface().bDialogoCancelado || !temDigito(digitado))
            return;
        // A document that fails the check brings the dialog back, emptied; the ways out of the
        // loop are a valid document, no digits or a cancel.
        if (Valida_CPF_CNPJ_Cliente(digitado))
            break;
    }
    const QString formatado = Formata_CPF_CNPJ(digitado);
    // Opened after the dialogs are done, so no unit of work stays open while the user types.
    UnidadeDeTrabalho unidade;
    AlteraRegistro(
        tabela, campo, formatado, Condicao(QStringLiteral(" where CHAVE_TABELA = ?"), { chaveVenda }), unidade);
    unidade.commit();
    // Set after the commit: if storing throws, the caller does not receive a document that the row
    // lacks.
    documento = formatado;
}

} // namespace pellurix
