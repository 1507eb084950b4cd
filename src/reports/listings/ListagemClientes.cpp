/*
 * Turns the client filter into a SELECT with bound values, and into title lines for the layout.
 * Consulta_Clientes checks the filters one after the other and adds conditions and values in the
 * same order, so each "?" meets its own value. The first bad filter stops the work and reports its
 * field through `foco`. Confere_Pares_Clientes is not called from there: a caller that wants
 * half-filled ranges refused must run it first. Titulos_Clientes checks nothing and expects the
 * names already looked up.
 */
#include "reports/listings/ListagemClientes.h"

#include "reports/frame/EmissaoRelatorio.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QDate>
#include <QLocale>

namespace pellurix::relatorios {
namespace {

// An untouched mask such as "  /  " counts as blank: without the slash only spaces remain, and
// trimming removes them.
bool vazio(const QString& texto)
{
    return QString(texto).remove(QLatin1Char('/')).trimmed().isEmpty();
}

// Day and month of a "dd/mm" text.
std::optional<std::pair<int, int>> diaMes(const QString& texto)
{
    const QStringList partes = texto.split(QLatin1Char('/'));
    bool okDia = false, okMes = false;
    // value() gives an empty string for a missing part, so "1503" without a slash fails on the
    // month instead of reading past the list.
    const int dia = partes.value(0).trimmed().toInt(&okDia);
    const int mes = partes.value(1).trimmed().toInt(&okMes);
    // The text has no year, so day and month are only checked against their own limits; "29/02" is
    // accepted.
    if (!okDia || !okMes || dia < 1 || dia > 31 || mes < 1 || mes > 12)
        return std::nullopt;
    return std::make_pair(dia, mes);
}

// Appends both ends or neither: on failure `valores` is left as it was. The order of the two dates
// is not compared.
bool periodo(const QString& inicial, const QString& final, QVariantList& valores)
{
    const QVariant a = Valor_Data_SQL(inicial);
    const QVariant b = Valor_Data_SQL(final);
    if (!a.toDate().isValid() || !b.toDate().isValid())
        return false;
    valores << a << b;
    return true;
}

QString diaMesPorExtenso(const QString& texto)
{
    // Titles can be asked for without a prior check, so text that is no day and month is shown as
    // typed.
    const auto d = diaMes(texto);
    if (!d)
        return texto;
    // The day is padded to two digits, so "5/3" becomes "05 março". The fixed locale keeps the
    // month name in Portuguese whatever the system language.
    return QStringLiteral("%1 %2")
        .arg(d->first, 2, 10, QLatin1Char('0'))
        .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).monthName(d->second));
}

} // namespace

// Each range appears twice in the table, once from each end, and a row fires when its own end is
// blank and the other is filled. With client codes "10" and "", the first row passes and the
// second one refuses, pointing at ClienteFinal. Two blanks or two filled ends pass.
bool Confere_Pares_Clientes(const FiltroClientes& f, CampoClientes* foco)
{
    struct Par {
        const QString& um;
        const QString& outro;
        const char* mensagem;
        const char* titulo;
        CampoClientes campo;
    };
    const Par pares[] = {
        { f.clienteInicial, f.clienteFinal, "Preencha o Código Inicial do Clientes. Campo Obrigatário!",
            "ERRO CÓD. CLIENTE", CampoClientes::ClienteInicial },
        { f.clienteFinal, f.clienteInicial, "Preencha o Código Final do Clientes. Campo Obrigatário!",
            "ERRO CÓD. CLIENTE", CampoClientes::ClienteFinal },
        { f.grupoInicial, f.grupoFinal, "Preencha o Código Inicial do Grupo de Clientes. Campo Obrigatário!",
            "ERRO CÓD. GRUPO CLIENTE", CampoClientes::GrupoInicial },
        { f.grupoFinal, f.grupoInicial, "Preencha o Código Final do Grupo de Clientes. Campo Obrigatário!",
            "ERRO CÓD. GRUPO CLIENTE", CampoClientes::GrupoFinal },
    };
    for (const Par& p : pares)
        if (p.um.trimmed().isEmpty() && !p.outro.trimmed().isEmpty()) {
            ExibeMsg(QString::fromUtf8(p.mensagem), QString::fromUtf8(p.titulo), MsgErro);
            if (foco)
                *foco = p.campo;
            return false;
        }
    return true;
}

// The placeholders run in this order: birthday, client, group, purchase, contact. Purchase and
// contact dates are checked first but their conditions come last, so their values wait in `compra`
// and `contato`. Appending them to `c.valores` at the check would shift the values against the
// question marks.
std::optional<ConsultaRelatorio> Consulta_Clientes(const FiltroClientes& f, CampoClientes* foco)
{
    // Returns nullopt so that a branch can refuse in one statement; inside `faixa` only the
    // setting of `foco` is used.
    const auto recusa = [&](CampoClientes campo) {
        if (foco)
            *foco = campo;
        return std::nullopt;
    };
    ConsultaRelatorio c;
    // Gives the statement a Where from the start, so each filter can simply append " And ...".
    QString condicoes = QStringLiteral(" Where C.codigo_cliente is not null");
    QVariantList compra, contato;
    if (f.semCompra && !periodo(f.compraInicial, f.compraFinal, compra)) {
        ExibeMsg(QStringLiteral("Preencha corretamente a data inicial e |a data final da compra, para a emissão do "
                                "relatório."),
            QStringLiteral("ERRO DATA COMPRA"), MsgErro);
        return recusa(CampoClientes::CompraInicial);
    }
    if (f.contato && !periodo(f.contatoInicial, f.contatoFinal, contato)) {
        ExibeMsg(QStringLiteral("Preencha corretamente a data inicial e |a data final último contato, para a "
                                "emissão do relatório."),
            QStringLiteral("ERRO DATA ULT. CONTATO"), MsgErro);
        return recusa(CampoClientes::ContatoInicial);
    }
    // With only one end filled the birthday filter is skipped without a message.
    if (!vazio(f.aniversarioInicial) && !vazio(f.aniversarioFinal)) {
        const auto de = diaMes(f.aniversarioInicial);
        const auto ate = diaMes(f.aniversarioFinal);
        if (!de || !ate) {
            ExibeMsg(QStringLiteral("Preencha corretamente o dia e o mês do aniversário (dd/mm)."),
                QStringLiteral("ERRO DATA ANIVERSÁRIO"), MsgErro);
            return recusa(CampoClientes::AniversarioInicial);
        }
        // Day and month are compared each on its own, as the listing always did: 15/03 to 10/04 finds nobody.
        condicoes
            += QStringLiteral(" And Extract(Day From C.Data_Aniver) >= ? And Extract(Month From C.Data_Aniver) >= ?"
                              " And Extract(Day From C.Data_Aniver) <= ? And Extract(Month From C.Data_Aniver) <= ?");
        // Same order as the four question marks: 05/03 to 20/06 binds 5, 3, 20, 6.
        c.valores << de->first << de->second << ate->first << ate->second;
    }
    // Both ends are checked before the statement is touched. `coluna` goes into the SQL text
    // itself, so it must be a literal from this code and not typed text; the codes are bound.
    const auto faixa = [&](const QString& inicial, const QString& final, const char* coluna, const char* rotuloIni,
                           const char* rotuloFim, CampoClientes campoIni, CampoClientes campoFim) {
        if (!Confere_Codigo_Inteiro(inicial, QString::fromUtf8(rotuloIni))) {
            recusa(campoIni);
            return false;
        }
        if (!Confere_Codigo_Inteiro(final, QString::fromUtf8(rotuloFim))) {
            recusa(campoFim);
            return false;
        }
        condicoes += QStringLiteral(" And ") + QString::fromLatin1(coluna) + QStringLiteral(" Between ? and ?");
        // Codigo_Inteiro is dereferenced without a test, relying on the two checks above having
        // accepted the same texts.
        c.valores << *Codigo_Inteiro(inicial) << *Codigo_Inteiro(final);
        return true;
    };
    if (!f.clienteInicial.trimmed().isEmpty() && !f.clienteFinal.trimmed().isEmpty()
        && !faixa(f.clienteInicial, f.clienteFinal, "C.Codigo_Cliente", "Código inicial do cliente",
            "Código final do cliente", CampoClientes::ClienteInicial, CampoClientes::ClienteFinal))
        return std::nullopt;
    // The detailed style needs both groups filled to apply the range. The summary style needs only
    // the initial one, so a blank final group reaches the code check instead of being skipped.
    const bool grupo = f.detalhado ? !f.grupoInicial.trimmed().isEmpty() && !f.grupoFinal.trimmed().isEmpty()
                                   : !f.grupoInicial.trimmed().isEmpty();
    if (grupo
        && !faixa(f.grupoInicial, f.grupoFinal, "C.codigo_grupo", "Cód. inicial grupo de cliente",
            "Cód. final grupo de cliente", CampoClientes::GrupoInicial, CampoClientes::GrupoFinal))
        return std::nullopt;
    // In SQL a comparison with null is not true, so a client without a last purchase date is not
    // listed by this condition.
    if (f.semCompra) {
        condicoes += QStringLiteral(" And C.Data_Ultima_Compra Not Between ? and ?");
        c.valores << compra;
    }
    if (f.contato) {
        condicoes += QStringLiteral(" And C.Ultimo_Contato Between ? and ?");
        c.valores << contato;
    }
    // The delivery columns are renamed to the billing names, so the result has the same address
    // fields either way. The summary style takes the delivery address whatever `enderecoCobranca`
    // says.
    const QString endereco = f.detalhado && f.enderecoCobranca
        ? QStringLiteral("C.ENDERECO, C.CIDADE, C.BAIRRO, C.ESTADO, C.CEP")
        : QStringLiteral("C.ENTR_ENDERECO ENDERECO, C.ENTR_CIDADE CIDADE, C.ENTR_BAIRRO BAIRRO, C.ENTR_UF ESTADO, "
                         "C.ENTR_CEP CEP");
    // Distinct rows, as the listing's grouping over every selected column gave.
    c.sql = QStringLiteral("Select Distinct C.NOME, C.NOME_FANTASIA, C.CGC_CPF, C.INSC_EST_RG, C.PESQUISA1, "
                           "C.PESQUISA2, C.FONE1, C.FONE2, C.FAX, ")
        + endereco
        + QStringLiteral(", C.DATA_ULTIMA_COMPRA, C.VR_ULTIMA_COMPRA, C.DATA_CADASTRO, C.QUEM_CADASTROU, "
                         "C.QUEM_BLOQUEOU_CAD, C.LIMITE_CREDITO, C.DATA_ANIVER, C.CODIGO_CLIENTE, C.QUEM_APROVOU_CAD, "
                         "C.FILIAL, C.PESSOA, C.CHEQ_SEM_FUNDOS, C.ETIQUETA_AUTOMATICA, C.CODIGO_GRUPO, "
                         "C.ULTIMO_CONTATO, C.NOME_CONTATO CONTATO_PF, C.NOME_CONTATO CONTATO_PJ")
        + (f.detalhado ? QStringLiteral(", Case When C.PESSOA = 'F' Then C.RG Else C.INSC_EST_RG End IE_RG")
                       : QString())
        + QStringLiteral(" From Clientes C") + condicoes;
    static const char* const ordens[]
        = { " Order by C.CODIGO_CLIENTE", " Order by C.NOME", " Order by C.NOME_FANTASIA" };
    // Clamping keeps the index inside the three orders: -1 sorts by code and 7 by fantasy name.
    c.sql += QString::fromLatin1(ordens[qBound(0, f.ordem, 2)]);
    return c;
}

// A filled initial group wins over the client range, so the caller must pass the names that belong
// to the range shown. With neither filled, the two title lines are left out of the map.
QMap<QString, QString> Titulos_Clientes(const FiltroClientes& f, const QString& nomeInicial, const QString& nomeFinal)
{
    QMap<QString, QString> t;
    const auto linha = [&](const QString& rotulo, const QString& codigo, const QString& nome) {
        if (!f.detalhado)
            return rotulo + codigo + QStringLiteral(" - ") + nome;
        // Fixed widths keep the detailed titles aligned: code "42" becomes "000042", and the name
        // is padded or cut to exactly 50 characters. A code longer than six digits is not cut.
        return rotulo + codigo.trimmed().rightJustified(6, QLatin1Char('0')) + QStringLiteral(" - ")
            + nome.leftJustified(50, QLatin1Char(' '), true);
    };
    if (!f.grupoInicial.trimmed().isEmpty()) {
        t.insert(QStringLiteral("C_Titulo"),
            linha(QStringLiteral("Grupo de Cliente Inicial : "), f.grupoInicial, nomeInicial));
        t.insert(
            QStringLiteral("C_Titulo2"), linha(QStringLiteral("Grupo de Cliente Final   : "), f.grupoFinal, nomeFinal));
    } else if (!f.clienteInicial.trimmed().isEmpty()) {
        t.insert(
            QStringLiteral("C_Titulo"), linha(QStringLiteral("Cliente inicial : "), f.clienteInicial, nomeInicial));
        t.insert(QStringLiteral("C_Titulo2"), linha(QStringLiteral("Cliente final   : "), f.clienteFinal, nomeFinal));
    }
    // Same condition as in Consulta_Clientes, so the period is printed only when the birthday
    // filter applies.
    if (!vazio(f.aniversarioInicial) && !vazio(f.aniversarioFinal))
        t.insert(QStringLiteral("L_Periodo"),
            QStringLiteral("Periodo : ") + diaMesPorExtenso(f.aniversarioInicial) + QStringLiteral(" á ")
                + diaMesPorExtenso(f.aniversarioFinal));
    return t;
}

} // namespace pellurix::relatorios
