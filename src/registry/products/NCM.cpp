/*
 * Searches, validates and stores NCM codes and shows the chain of sections above a code.
 * Valida_NCM and Secao_NCM only inspect what was typed, while Grava_NCM, Cadastra_NCM_Pelo_Produto
 * and Exclui_NCM each open their own unit of work and commit the row together with its log text.
 * Both ways of inserting go through insereNCM, whose false result means the code is already there;
 * each caller decides what that means. Passo_Busca_NCM runs no query: it returns the SQL and its
 * values.
 */
#include "registry/products/NCM.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/produtos/InsercaoNCM.h"
#include "shared/texto/Acentos.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
const QString kTituloDuplicado = QStringLiteral("DUPLICIDADE DE NCM");

int contarCodigo(const QString& codigo)
{
    return MostraCampo_Count(
        QStringLiteral("NCM"), QStringLiteral("COD_NCM"), Condicao(QStringLiteral(" and COD_NCM = ?"), { codigo }))
        .toInt();
}

bool insereNCM(UnidadeDeTrabalho& unidade, const QString& codigo, const QString& descricao)
{
    return Insere_NCM(codigo, descricao, QStringLiteral("INCLUIU NCM NR ") + codigo, unidade);
}

} // namespace

// No row gives nullopt, while a row without a description still gives a text; Arvore_NCM skips
// both cases.
std::optional<QString> Descricao_NCM(const QString& codigo)
{
    QSqlQuery q = Executa_Select(QStringLiteral(" Select DESCRICAO From NCM Where COD_NCM = ?"), { codigo });
    if (!q.next())
        return std::nullopt;
    return textoDoCampo(q, 0);
}

// Looks up the prefixes of 4, 5, 6 and 7 characters in turn, one query each. For "84713012" these
// are "8471", "84713", "847130" and "8471301"; a prefix with no row or an empty description adds
// no lines.
QString Arvore_NCM(const QString& codigo, const std::optional<QString>& descricaoDaLinha)
{
    static const char* const rotulos[]
        = { ">CAPITULO.........: ", ">>SUB CAPITULO:...: ", ">>>SUB CAPITULO B : ", ">>>>SUB CAPITULO C: " };
    QStringList linhas { QStringLiteral("Seção / Capitulo"), QStringLiteral("..."), QString() };
    for (int n = 4; n <= 7; ++n) {
        const QString prefixo = codigo.left(n);
        // left(n) returns the whole text when the code is shorter than n, so without this test
        // "8471" would be listed again at each deeper level.
        if (n > 4 && prefixo.trimmed().size() != n)
            continue;
        const std::optional<QString> descricao = Descricao_NCM(prefixo);
        if (!descricao || descricao->isEmpty())
            continue;
        // The labels start at length 4, hence n - 4 as the index.
        linhas << QString() << QString::fromUtf8(rotulos[n - 4]) + QLatin1Char('"') + prefixo + QLatin1Char('"')
               << *descricao;
    }
    // Only codes longer than 7 characters get their own line; shorter ones were already covered by
    // the loop.
    if (descricaoDaLinha && codigo.trimmed().size() > 7)
        linhas << QString() << QStringLiteral(">>>>>NCM .........: \"") + codigo + QLatin1Char('"')
               << *descricaoDaLinha;
    return linhas.join(QLatin1Char('\n'));
}

PassoBusca Passo_Busca_NCM(const QString& texto, int campo, int ordem, bool forcar)
{
    const QString aparado = texto.trimmed();
    const bool digitos = Somente_Numeros(aparado);
    if (!forcar) {
        // Digits search from 2 characters on, or at any length when the field is the code; other
        // text, or the description field, needs at least 4. With field 0, "84" searches and "caf"
        // does not yet.
        const bool busca = digitos && campo != 1 ? (aparado.size() >= 2 || campo == 2) : aparado.size() > 3;
        if (!busca)
            return {};
    }
    PassoBusca passo;
    passo.tipo = PassoBusca::Consultar;
    passo.sql = QStringLiteral(" select n.* from NCM n ");
    // The prefix length goes into the SQL as a number and the text itself is bound: "8471"
    // compares the first 4 characters of cod_ncm with "8471".
    if ((!aparado.isEmpty() && digitos) || campo == 2) {
        // The codes that begin with the text.
        passo.sql += QStringLiteral(" where SubString(cod_ncm FROM 1 FOR ") + QString::number(aparado.size())
            + QStringLiteral(" ) = ? ");
        passo.valores << aparado;
    } else {
        passo.sql += QStringLiteral(" where (n.descricao like ?") + QStringLiteral(" ESCAPE '\\' ) ");
        // Escaping makes a % or _ typed by the user match literally; the ESCAPE clause above must
        // name the same character that Escapa_Like writes.
        passo.valores << QLatin1Char('%') + Escapa_Like(texto) + QLatin1Char('%');
    }
    passo.sql += ordem == 1 ? QStringLiteral(" order by n.cod_ncm ") : QStringLiteral(" order by n.descricao ");
    return passo;
}

// The checks run in a fixed order and the first failure is returned, so a duplicate is reported
// before a blank description or a malformed code. The last text of each Aviso names the field
// concerned and is empty for the blank description.
std::optional<Aviso> Valida_NCM(const QString& codigo, const QString& descricao, bool inserindo)
{
    if (descricao.size() > 1100)
        return Aviso { QStringLiteral("Descrição não pode ultrapassar 1100 caracteres|MSG-25012016115922|"),
            QStringLiteral("Descrição muito grande"), 3, QStringLiteral("M_Descricao") };
    const int contagem = contarCodigo(codigo.trimmed());
    if (inserindo && contagem > 0)
        return Aviso { QStringLiteral("Duplicidade, este NCM já existe|MSG-23012016141047|"), kTituloDuplicado, 3,
            QStringLiteral("C_NCM") };
    // When editing, the row itself accounts for one match, so only a second one is a duplicate.
    if (!inserindo && contagem > 1)
        return Aviso { QStringLiteral("Duplicidade, este NCM já existe|MSG-23012016141213|"), kTituloDuplicado, 3,
            QStringLiteral("C_NCM") };
    if (descricao.trimmed().isEmpty())
        return Aviso { QStringLiteral("Descrição do NCM não pode ser em branco|MSG-23012016141333|"),
            QStringLiteral("DESCRIÇÃO INVÁLIDA"), 3, {} };
    const QString aparado = codigo.trimmed();
    if (!Somente_Digitos_Lista(aparado))
        return Aviso { QStringLiteral("NCM só pode conter números inteiros entre 0 e 9|MSG-23012016111458|"),
            QStringLiteral("NCM COM CARACTERES INVÁLIDOS"), 3, QStringLiteral("C_NCM") };
    if (aparado.size() < 4)
        return Aviso { QStringLiteral("Você deve estar tentando cadastrar uma Seção ou Capítulo de um NCM, porém esta "
                                      "não pode ser inferior a 4 dígitos - MSG-23012016112117."),
            QStringLiteral("ERRO SEÇÃO / CAPÍTULO INVÁLIDO"), 3, QStringLiteral("C_NCM") };
    return std::nullopt;
}

// Judges by length alone; that the characters are digits is checked in Valida_NCM.
bool Secao_NCM(const QString& codigo)
{
    const qsizetype n = codigo.trimmed().size();
    return n >= 4 && n <= 7;
}

QString Descricao_NCM_Gravavel(const QString& descricao)
{
    return Troca_Aspas_Por_Espaco(Retira_Acentos(descricao));
}

// Stores the trimmed code and the cleaned description, in upper case for a new row but in the case
// given for a change. The row and its audit line share one commit, so neither is kept without the
// other.
void Grava_NCM(const QString& codigo, const QString& descricao, bool inserindo)
{
    const QString aparado = codigo.trimmed();
    const QString texto = Descricao_NCM_Gravavel(descricao).trimmed();
    UnidadeDeTrabalho unidade;
    if (inserindo) {
        // Registered by another workstation since the check above.
        if (!insereNCM(unidade, aparado, texto.toUpper()))
            throw Erro(QStringLiteral("Duplicidade, este NCM já existe|MSG-23012016141047|"));
    } else {
        AlteraRegistro(QStringLiteral("NCM"), QStringLiteral("DESCRICAO"), texto,
            Condicao(QStringLiteral(" where COD_NCM = ?"), { aparado }), unidade);
        Auditoria_Sistema(QStringLiteral("A"), QStringLiteral("ALTEROU NCM NR ") + aparado, unidade);
    }
    unidade.commit();
}

// The result of the insert is ignored on purpose: a code already present is as good as a new one
// for the product. The description is cut to 1100 characters before it is trimmed, and the log
// texts carry the code as received, not cut to 8.
void Cadastra_NCM_Pelo_Produto(const QString& ncm, const QString& descricao)
{
    UnidadeDeTrabalho unidade(
        QStringLiteral("CADASTRANDO NCM: ") + ncm + QStringLiteral(" NA TELA DE CADASTRO DE PRODUTOS"));
    // Registered by another workstation meanwhile, it is there for the product all the same.
    insereNCM(unidade, ncm.left(8), descricao.left(1100).toUpper().trimmed());
    unidade.commit(QStringLiteral("CADASTROU NCM: ") + ncm + QStringLiteral(" PELA TELA DE CADASTRO DE PRODUTOS"));
}

void Exclui_NCM(const QString& codigo)
{
    const QString aparado = codigo.trimmed();
    UnidadeDeTrabalho unidade;
    // The deletion and its audit line are committed together.
    ExcluiRegistro(QStringLiteral("NCM"), Condicao(QStringLiteral("where COD_NCM = ?"), { aparado }), unidade);
    Auditoria_Sistema(QStringLiteral("E"), QStringLiteral("EXCLUIU NCM NR ") + aparado, unidade);
    unidade.commit();
}

} // namespace pellurix
