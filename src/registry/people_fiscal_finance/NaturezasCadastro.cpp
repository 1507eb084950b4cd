/*
 * Keeps the operation natures of NAT_OPERACAO_NOVA, whose codes are three-digit texts: up to 800
 * for the system, from 801 to 999 for new ones. Valida_Natureza gives a new record its code, then
 * Grava_Natureza inserts or updates depending on whether that code exists. Saving and deleting
 * check neither rights nor use, so the caller has to ask Autoriza_Alteracao_Natureza,
 * Valida_Natureza and NF_Com_Natureza beforehand. Each write shares one unit of work with its
 * audit entry.
 */
#include "registry/people_fiscal_finance/NaturezasCadastro.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
const QString kTabela = QStringLiteral("NAT_OPERACAO_NOVA");
const QString kTitulo = QStringLiteral(u"NATUREZA DA OPERAÇÃO");

// The flags are stored as these words, NAO without its accent. Le_Natureza takes only SIM as true,
// so any other content reads as false.
QString simNao(bool v)
{
    return v ? QStringLiteral("SIM") : QStringLiteral("NAO");
}
} // namespace

// Continues from the highest code but never below 801: a highest code of 523 gives 801, 845 gives
// 846, and 999 gives nothing because 1000 would not fit three digits. An empty table reads as 0
// and also starts at 801.
std::optional<QString> Proxima_Natureza()
{
    const int maior
        = Consulta_Valor_SQL(QStringLiteral("select max(cast(CODIGO as integer)) from NAT_OPERACAO_NOVA")).toInt();
    const int proximo = std::max(maior + 1, 801);
    if (proximo >= 1000)
        return std::nullopt;
    return Completa_Zeros_Esquerda(QString::number(proximo), 3);
}

// Both conditions are needed: a nature up to 800 that is marked as editable by the user is not
// treated as the system's.
bool Natureza_Do_Sistema(const RegistroNatureza& r)
{
    return !r.editavelPeloUsuario && r.codigo.trimmed().toInt() <= 800;
}

// Asks for the technical authorisation only for a system nature; others are allowed without a
// prompt.
bool Autoriza_Alteracao_Natureza(const RegistroNatureza& r)
{
    if (!Natureza_Do_Sistema(r))
        return true;
    return Pede_Autorizacao_Tecnica(QStringLiteral(u"#USER_QUORVANE#ACESSO RESTRITO QUORVANE. Alterar Natureza da "
                                                   u"Operação ")
        + r.codigo + QStringLiteral(" - ") + r.descricao);
}

std::optional<RegistroNatureza> Le_Natureza(const QString& codigo)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select DESCRICAO, FINALIDADE, DISPONIVEL_PARA_CRIAR_NOVO, "
                                                "EDITAVEL_PELO_USUARIO from NAT_OPERACAO_NOVA where CODIGO = ?"),
        { codigo.trimmed() });
    if (!q.next())
        return std::nullopt;
    // The values follow the order of the columns in the select, so the two must be changed
    // together.
    return RegistroNatureza { codigo.trimmed(), textoDoCampo(q, 0), textoDoCampo(q, 1),
        textoDoCampo(q, 2) == QLatin1String("SIM"), textoDoCampo(q, 3) == QLatin1String("SIM") };
}

QStringList Finalidades_CFOP()
{
    QStringList r;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT FINALIDADE FROM FINALIDADES_CFOP ORDER BY 1"));
    while (q.next())
        r << textoDoCampo(q, 0);
    return r;
}

// Looks only at the first three characters, so a text such as "512 - X" works as well as the bare
// code and gives true. An empty text or one without a number converts to 0 and counts as
// protected. The flag for user editing plays no part here, unlike in Natureza_Do_Sistema.
bool Natureza_Protegida(const QString& codigo)
{
    return codigo.left(3).trimmed().toInt() <= 800;
}

// Takes the record by reference because it may fill in the code, which Grava_Natureza then needs.
std::optional<Aviso> Valida_Natureza(RegistroNatureza& r)
{
    if (r.descricao.trimmed().isEmpty())
        return Aviso { QStringLiteral(u"A descrição da Natureza de Operação deve ser preenchida. "), kTitulo, 3,
            QStringLiteral("edDesc") };
    // Counts the text as typed, blanks at the ends included.
    if (r.descricao.size() > 60)
        return Aviso { QStringLiteral(u"O máximo permitido para natureza da operação é de 60 caracteres."),
            QStringLiteral(u"INCLUSÃO DE NATUREZA DA OPERAÇÃO"), 3, QStringLiteral("edDesc") };
    if (r.finalidade.trimmed().isEmpty())
        return Aviso { QStringLiteral(u"Informe a Finalidade da Natureza da Operação."), kTitulo, 3,
            QStringLiteral("cbFinalidade") };
    // An empty code marks a new nature. The number is only read here, not reserved in the table.
    if (r.codigo.trimmed().isEmpty()) {
        const std::optional<QString> proximo = Proxima_Natureza();
        if (!proximo)
            return Aviso { QStringLiteral(u"Não é possível cadastrar mais Naturezas.|Número máximo de Naturezas da "
                                          u"Operação atingido (999).||Altere ou remova uma Natureza não utilizada para "
                                          u"cadastrar uma nova."),
                QStringLiteral(u"INCLUSÃO DE NATUREZA DA OPERAÇÃO"), 3, {} };
        r.codigo = *proximo;
    }
    // The record's own code is left out, so a nature can be saved again under its unchanged
    // description. Blanks around either description do not make them different.
    const QString outra = Consulta_Valor_SQL(QStringLiteral("select first 1 CODIGO from NAT_OPERACAO_NOVA where "
                                                            "trim(DESCRICAO) = ? and CODIGO <> ?"),
        { r.descricao.trimmed(), r.codigo.trimmed() })
                              .toString();
    if (!outra.isEmpty())
        return Aviso { QStringLiteral(u"Já existe Natureza da Operação cadastrada com a descrição informada."), kTitulo,
            3, QStringLiteral("edDesc") };
    return std::nullopt;
}

void Grava_Natureza(RegistroNatureza& r)
{
    // Brings the code to the stored form, 7 becoming 007, so that the existence test finds the
    // row. An empty code would turn into 000, hence the need to validate first.
    const QString codigo = Completa_Zeros_Esquerda(QString::number(r.codigo.trimmed().toInt()), 3);
    // Decides between update and insert, and further down between the audit letters A and I.
    const bool existe = !MostraCampo_Txt(kTabela, QStringLiteral("CODIGO"), codigo, QStringLiteral("CODIGO")).isEmpty();
    UnidadeDeTrabalho unidade(QStringLiteral("GRAVAR NATUREZA OPERACAO"));
    if (existe) {
        const Condicao condicao(QStringLiteral("where CODIGO = ?"), { codigo });
        AlteraRegistro(kTabela, QStringLiteral("DESCRICAO"), r.descricao.left(300), condicao, unidade);
        AlteraRegistro(kTabela, QStringLiteral("FINALIDADE"), r.finalidade, condicao, unidade);
        AlteraRegistro(kTabela, QStringLiteral("DISPONIVEL_PARA_CRIAR_NOVO"), simNao(r.disponivelParaCriarNovo),
            condicao, unidade);
        AlteraRegistro(
            kTabela, QStringLiteral("EDITAVEL_PELO_USUARIO"), simNao(r.editavelPeloUsuario), condicao, unidade);
    } else {
        InsereRegisto(kTabela,
            { QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("FINALIDADE"),
                QStringLiteral("DISPONIVEL_PARA_CRIAR_NOVO"), QStringLiteral("EDITAVEL_PELO_USUARIO") },
            { codigo, r.descricao.left(300), r.finalidade.left(20), simNao(r.disponivelParaCriarNovo),
                simNao(r.editavelPeloUsuario) },
            unidade);
    }
    // Written in the same unit, so that the change and its audit entry are committed together.
    Auditoria_Sistema(existe ? QStringLiteral("A") : QStringLiteral("I"),
        (existe ? QStringLiteral("ALTEROU NAT. OPERACAO / ") : QStringLiteral("INCLUIU NAT. OPERACAO / ")) + codigo
            + QStringLiteral(" - ") + r.descricao,
        unidade);
    unidade.commit();
    // Set only after the commit: if a write raises, the caller's record keeps the code it had.
    r.codigo = codigo;
}

// Deletes by the code as given, without filling up zeros, so it expects the stored three-digit
// form.
void Exclui_Natureza(const RegistroNatureza& r)
{
    UnidadeDeTrabalho unidade(QStringLiteral("EXCLUSAO DE NATUREZA DE OPERACAO"));
    ExcluiRegistro(kTabela, Condicao(QStringLiteral("where CODIGO = ?"), { r.codigo.trimmed() }), unidade);
    Auditoria_Sistema(QStringLiteral("E"),
        QStringLiteral("EXCLUIU NAT. OPERACAO / ") + r.codigo + QStringLiteral(" - ") + r.descricao, unidade);
    unidade.commit();
}

// Answers the number of one invoice that uses the nature, enough to name it in a refusal, or an
// empty text when there is none. The code is compared as a number here: 005 is searched as 5.
QString NF_Com_Natureza(const QString& codigo)
{
    return Consulta_Valor_SQL(QStringLiteral("select first 1 B.NR_NF from VEN_NF N join VEN_BASIC B on "
                                             "B.CHAVE_TABELA = N.CHAVE_TABELA where N.NAT_OPERACAO = ?"),
        { codigo.trimmed().toInt() })
        .toString();
}

} // namespace pellurix
