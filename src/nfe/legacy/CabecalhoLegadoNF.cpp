/*
 * Works on the header of a NotaEntrada held by the caller, on the NAT_OPERACAO table and on a
 * fixed table of states. The header steps change nota.cab in place, and the checks return a bool
 * that tells the caller whether to go on. Choosing a branch settles the branch fields first, then
 * the recipient's state, then the number and its caption, because the caption reads the number.
 * The natures have two sides: one pair of functions inserts into and lists the table, while the
 * check looks only at the list and index already in nota.cab.
 */
#include "nfe/legacy/CabecalhoLegadoNF.h"

#include "nfe/entry/CabecalhoOperacoes.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Utf8.h"

#include <QSqlQuery>

namespace pellurix::nfe {

// The order is part of the contract, because Posiciona_UF returns positions in this list. It is
// built once, on the first call, and the same object is returned by reference afterwards.
const QList<QPair<QString, QString>>& Estados_Federacao()
{
    static const QList<QPair<QString, QString>> estados {
        { QStringLiteral("AC"), t("ACRE") },
        { QStringLiteral("AL"), t("ALAGOAS") },
        { QStringLiteral("AP"), t("AMAPÁ") },
        { QStringLiteral("AM"), t("AMAZONAS") },
        { QStringLiteral("BA"), t("BAHIA") },
        { QStringLiteral("CE"), t("CEARÁ") },
        { QStringLiteral("DF"), t("DISTRITO FEDERAL") },
        { QStringLiteral("ES"), t("ESPÍRITO SANTO") },
        { QStringLiteral("GO"), t("GOIÁS") },
        { QStringLiteral("MA"), t("MARANHÃO") },
        { QStringLiteral("MT"), t("MATO GROSSO") },
        { QStringLiteral("MS"), t("MATO GROSSO DO SUL") },
        { QStringLiteral("MG"), t("MINAS GERAIS") },
        { QStringLiteral("PA"), t("PARÁ") },
        { QStringLiteral("PB"), t("PARAÍBA") },
        { QStringLiteral("PR"), t("PARANÁ") },
        { QStringLiteral("PE"), t("PERNAMBUCO") },
        { QStringLiteral("PI"), t("PIAUÍ") },
        { QStringLiteral("RJ"), t("RIO DE JANEIRO") },
        { QStringLiteral("RN"), t("RIO GRANDE DO NORTE") },
        { QStringLiteral("RS"), t("RIO GRANDE DO SUL") },
        { QStringLiteral("RO"), t("RONDÔNIA") },
        { QStringLiteral("RR"), t("RORAIMA") },
        { QStringLiteral("SC"), t("SANTA CATARINA") },
        { QStringLiteral("SP"), t("SÃO PAULO") },
        { QStringLiteral("SE"), t("SERGIPE") },
        { QStringLiteral("TO"), t("TOCANTINS") },
    };
    return estados;
}

// Compares the trimmed, capitalised argument with each code in turn, so " ba " gives 4, the fifth
// row. A blank or unknown code gives -1, which must be tested before it is used as an index.
int Posiciona_UF(const QString& uf)
{
    const QList<QPair<QString, QString>>& estados = Estados_Federacao();
    for (int i = 0; i < estados.size(); ++i)
        if (estados.at(i).first == uf.trimmed().toUpper())
            return i;
    return -1;
}

void Altera_Filial_Emitente(NotaEntrada& nota, const QString& textoFilial)
{
    bool numero = false;
    // Only the first three characters are read: "002 - FILIAL" gives 2, while "2 - FILIAL" leaves
    // "2 -", which is no number, and the header stays as it was.
    const int filial = textoFilial.left(3).toInt(&numero);
    if (!numero)
        return;
    nota.cab.filialEmitente = filial;
    nota.cab.textoFilialEmitente = textoFilial;
    const QString uf = Config_NF_Filial(QStringLiteral("Empresa-UF"), QString::number(filial)).trimmed().toUpper();
    // A branch with no state configured keeps the recipient state already in the header.
    if (!uf.isEmpty())
        nota.cab.ufDestinatario = uf;
    AtualizarCampoNumeroNF(nota);
    // Composed after the number is refreshed. The conversion drops leading zeros, so "000123" is
    // shown as 123, and a blank or non-numeric number as 0.
    nota.cab.legendaNumero = nota.politica.legendaNumeroNF + QString::number(nota.cab.numeroNF.trimmed().toLongLong());
}

bool Sai_Finalidade_Legado(NotaEntrada& nota)
{
    CabecalhoNF& c = nota.cab;
    c.nrECFReferenciado.clear();
    c.nrCOOReferenciado.clear();
    // Only the first item's CFOP is tested, and the box merely warns: the chosen purpose stands
    // and the steps below still run.
    if (!nota.itens.isEmpty() && Natureza_E_Venda(nota.itens.first().CFOP_ITENS) && c.finalidadeIndice != 0)
        ExibeMsg(t("Você está tentando alterar o campo [Finalidade] para diferente do padrão que é 1, |faça isto com "
                   "muita atenção !"),
            t("ALERTA FINALIDADE NFE"), MsgInformacao);
    // Complementary (2) and return (4) NFs refer to another document.
    const bool referencia = c.finalidadeIndice == 1 || c.finalidadeIndice == 3;
    // The index counts from zero, so index 1 is purpose 2 and index 3 is purpose 4. Both flags
    // follow the same test, and a key typed earlier is emptied when the field is hidden, so it
    // cannot linger unseen.
    c.chaveReferenciadaHabilitada = referencia;
    c.chaveReferenciadaVisivel = referencia;
    if (!referencia)
        c.chaveReferenciada.clear();
    return referencia;
}

bool Inclui_Natureza_Tabela_Antiga(const QString& descricao)
{
    // Trimmed before it is cut to 300 characters, so leading spaces use up none of the length. A
    // blank text returns false without a box.
    const QString texto = descricao.trimmed().toUpper().left(300);
    if (texto.isEmpty())
        return false;
    const QString titulo = t("INCLUSÃO DE NATUREZA DE OPERAÇÃO");
    if (ExibeMsg(t("Confirma acrescentar esta nova Natureza Operação ao cadastro ? ||") + texto, titulo, MsgPergunta)
        != RespSim)
        return false;
    try {
        // The ID is read and the row inserted while this unit is open, and commit comes last, so
        // an exception in either step skips it and ends in the error box and false.
        UnidadeDeTrabalho unidade(QStringLiteral("INCLUI NAT. OPERACAO"));
        // COALESCE covers the empty table, where MAX is null: the first ID is then 1, and with 41
        // as the highest the next is 42.
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM NAT_OPERACAO"));
        const int id = q.next() ? q.value(0).toInt() : 1;
        InsereRegisto(QStringLiteral("NAT_OPERACAO"), { QStringLiteral("ID"), QStringLiteral("DESCRICAO") },
            { id, texto }, unidade);
        unidade.commit();
    } catch (const std::exception& e) {
        ExibeMsg(t("ERRO : |") + QString::fromUtf8(e.what()) + t("|") + t("A Transação será cancelada"),
            t("INCLUIR NATUREZA DE OPERAÇÃO"), MsgErro);
        return false;
    }
    ExibeMsg(t("OK ! Natureza de Operação incluída"), titulo, MsgInformacao);
    return true;
}

// Refuses an index of -1, one past the end of the list, or a blank description. The range is
// tested before at(), which needs a valid index. On refusal it also names the field to focus, so
// the caller only has to stop.
bool Confere_Natureza_Legado(NotaEntrada& nota)
{
    const CabecalhoNF& c = nota.cab;
    if (c.indiceNatureza >= 0 && c.indiceNatureza < c.naturezas.size()
        && !c.naturezas.at(c.indiceNatureza).trimmed().isEmpty())
        return true;
    QString texto = t("Informe a Natureza da Operação na guia \"Destinatário / Remetente\": sem ela a NF-e não pode "
                      "ser enviada.");
    if (c.naturezas.isEmpty())
        texto += t("|Nenhuma natureza está cadastrada: inclua uma com o botão \"Incluir NOVA Natureza de Operação\" "
                   "ao lado da lista.");
    ExibeMsg(texto, t("NATUREZA DA OPERAÇÃO"), MsgAviso);
    nota.paineis.campoFoco = QStringLiteral("CB_Natureza_Operacao");
    return false;
}

// IDs are padded to three digits, so 10 becomes "010 - VENDA"; longer ones are not cut, and 1234
// keeps its four digits.
QStringList Naturezas_Tabela_Antiga()
{
    QStringList linhas;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT ID, DESCRICAO FROM NAT_OPERACAO ORDER BY DESCRICAO"));
    while (q.next())
        linhas << QString::number(q.value(0).toInt()).rightJustified(3, QLatin1Char('0')) + QStringLiteral(" - ")
                + textoDoCampo(q, 1).trimmed();
    return linhas;
}

} // namespace pellurix::nfe
