/*
 * Turns an audit filter into a parameterised SELECT over Auditor joined to Funciona, and into the
 * label texts printed with the result. Consulta_Auditoria checks the kinds, then the users, then
 * the branches, and stops at the first refusal with the field to focus in foco. Each condition
 * appended to the SQL adds its values in the same step, because the placeholders are matched by
 * position. The title functions read the same filter without validating it, and the screen calls
 * them once the query has been accepted.
 */
#include "reports/listings/RelatorioAuditoria.h"

#include "reports/frame/EmissaoRelatorio.h"
#include "shared/consultas/BuscaConsulta.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"

#include <QDate>

namespace pellurix::relatorios {
namespace {

// Yields 0 when the text is no integer, and also when the value looked up in FILIAIS does not
// convert to a number. Callers read 0 as "no usable branch".
int codigoFilial(const QString& texto)
{
    const auto codigo = Codigo_Inteiro(texto);
    if (!codigo)
        return 0;
    return MostraCampo_Num(
        QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), QString::number(*codigo), QStringLiteral("CODIGO"))
        .toInt();
}

} // namespace

QStringList Acoes_Auditoria(const FiltroAuditoria& f)
{
    if (f.todos)
        return { QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("I"), QStringLiteral("C") };
    QStringList acoes;
    if (f.exclusao)
        acoes << QStringLiteral("E");
    if (f.alteracao)
        acoes << QStringLiteral("A");
    if (f.inclusao)
        acoes << QStringLiteral("I");
    if (f.consulta)
        acoes << QStringLiteral("C");
    return acoes;
}

std::optional<ConsultaRelatorio> Consulta_Auditoria(const FiltroAuditoria& f, CampoAuditoria* foco)
{
    // Writes the field only when the caller passed a pointer; on success foco keeps the value it
    // came in with.
    const auto recusa = [&](CampoAuditoria campo) {
        if (foco)
            *foco = campo;
        return std::nullopt;
    };
    const QStringList acoes = Acoes_Auditoria(f);
    if (acoes.isEmpty()) {
        ExibeMsg(QStringLiteral("Selecione o tipo de acesso|para a emissão do relatório."),
            QStringLiteral("ERRO TIPO DE ACESSO"), MsgErro);
        return recusa(CampoAuditoria::Tipo);
    }
    if (f.usuarioInicial.trimmed().isEmpty() || f.usuarioFinal.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("Selecione o usuário incial e final |para a emissão do relatório."),
            QStringLiteral("ERRO CÓD. USUÁRIO"), MsgErro);
        return recusa(CampoAuditoria::UsuarioInicial);
    }
    if (!Confere_Codigo_Inteiro(f.usuarioInicial, QStringLiteral("Código inicial do Usuário")))
        return recusa(CampoAuditoria::UsuarioInicial);
    if (!Confere_Codigo_Inteiro(f.usuarioFinal, QStringLiteral("Código final do Usuário")))
        return recusa(CampoAuditoria::UsuarioFinal);
    ConsultaRelatorio c;
    c.sql = QStringLiteral("Select A.*, F.Nome As Nome, F.Codigo As Codigo_Usuario From Auditor A, Funciona F "
                           "Where F.Codigo = A.Usuario");
    const QVariant dataInicial = Valor_Data_SQL(f.dataInicial);
    const QVariant dataFinal = Valor_Data_SQL(f.dataFinal);
    // The period needs both ends: with just one valid date the condition is dropped and rows of
    // every date qualify.
    if (dataInicial.toDate().isValid() && dataFinal.toDate().isValid()) {
        c.sql += QStringLiteral(" And A.Data Between ? And ?");
        c.valores << dataInicial << dataFinal;
    }
    if (!f.texto.isEmpty()) {
        // The C++ literal sends a single backslash as the SQL escape character. The outer % signs
        // are added after escaping, so they stay wildcards: 39.65 is bound as %39.65%.
        c.sql += QStringLiteral(" And A.Historico like ? escape '\\'");
        c.valores << QStringLiteral("%") + Escapa_Like(f.texto) + QStringLiteral("%");
    }
    c.sql += QStringLiteral(" And F.Codigo Between ? And ?");
    // Dereferencing without a test relies on both texts having passed Confere_Codigo_Inteiro
    // above.
    c.valores << *Codigo_Inteiro(f.usuarioInicial) << *Codigo_Inteiro(f.usuarioFinal);
    // One filled end is enough to demand both, so a blank final branch beside a filled initial one
    // is refused rather than read as open-ended.
    if (!f.filialInicial.trimmed().isEmpty() || !f.filialFinal.trimmed().isEmpty()) {
        const int inicial = codigoFilial(f.filialInicial);
        if (inicial == 0) {
            ExibeMsg(
                QStringLiteral("Preencha corretamente a filial inicial."), QStringLiteral("ERRO CÓD. FILIAL"), MsgErro);
            return recusa(CampoAuditoria::FilialInicial);
        }
        const int final = codigoFilial(f.filialFinal);
        if (final == 0) {
            ExibeMsg(
                QStringLiteral("Preencha corretamente a filial final."), QStringLiteral("ERRO CÓD. FILIAL"), MsgErro);
            return recusa(CampoAuditoria::FilialFinal);
        }
        c.sql += QStringLiteral(" and A.FILIAL Between ? and ?");
        c.valores << inicial << final;
    }
    // One placeholder per action: E and C give "in (?, ?)". The list cannot be empty here, so "in
    // ()" never arises.
    c.sql += QStringLiteral(" And A.Acao in (")
        + QStringList(acoes.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    for (const QString& acao : acoes)
        c.valores << acao;
    // Grouping needs the user as the first sort key, so that one user's rows come out together.
    c.sql += f.agruparPorUsuario ? QStringLiteral(" Order by A.Usuario, A.Data, A.Hora")
                                 : QStringLiteral(" Order by A.Data, A.Hora");
    return c;
}

QString Texto_Filtro_Filiais(const QString& filialInicial, const QString& filialFinal)
{
    const int inicial = codigoFilial(filialInicial);
    const int final = codigoFilial(filialFinal);
    // Branches 2 and 5 print as a pair, 3 and 3 as a single name, and two blanks, both 0, as all
    // branches.
    if (inicial != final)
        return QStringLiteral("Filial inicial.: ") + Nome_Filial(inicial) + QStringLiteral("  /  ")
            + QStringLiteral("Filial final.: ") + Nome_Filial(final);
    if (inicial != 0)
        return QStringLiteral("Filial.: ") + Nome_Filial(inicial);
    return QStringLiteral("Todas filiais.");
}

QMap<QString, QString> Titulos_Auditoria(const FiltroAuditoria& f)
{
    QMap<QString, QString> t;
    t.insert(QStringLiteral("C_Periodo"),
        QStringLiteral("Periodo : ") + f.dataInicial + QStringLiteral(" á ") + f.dataFinal);
    t.insert(QStringLiteral("C_Titulo"), Texto_Filtro_Filiais(f.filialInicial, f.filialFinal));
    if (!f.agruparPorUsuario) {
        // The comparison is textual, so a code typed with leading zeros does not count as the
        // table's lowest or highest.
        const bool todos
            = f.usuarioInicial.trimmed() == MostraCampo_Min(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"))
            && f.usuarioFinal.trimmed() == MostraCampo_Max(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"));
        t.insert(QStringLiteral("ppLabel1"),
            QStringLiteral("Operações Executadas pelos usúarios: ")
                + (todos ? QStringLiteral("TODOS")
                         : f.usuarioInicial.trimmed() + QStringLiteral(" a ") + f.usuarioFinal.trimmed()));
    }
    return t;
}

} // namespace pellurix::relatorios
