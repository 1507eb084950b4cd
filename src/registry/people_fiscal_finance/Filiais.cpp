/*
 * Describes the branch register and copies an existing branch's data and logo files to a new one.
 * The definition carries the rules for the highest branch code and the steps that complete an
 * inserted branch. For a clone, the typed source is resolved to a code first, then the database
 * rows are copied in one unit of work. The logo files are copied by a separate function outside
 * any transaction, which reports its outcome as a value instead of raising.
 */
#include "registry/people_fiscal_finance/Filiais.h"

#include "platform/Caminhos.h"
#include "shared/cadastro/CampoDeclarado.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/vendas/Numeracao.h"

#include <QFile>
#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

namespace {
using cadastro::campo;

// max() over an empty table still returns one row holding null, which reads as 0, so numbering
// then starts at 1.
qint64 maximo(const char* sql)
{
    QSqlQuery q = Executa_Select(QString::fromLatin1(sql));
    return q.next() ? q.value(0).toLongLong() : 0;
}
} // namespace

// Builds the definition afresh on each call; the two functions stored in it run later, one as a
// check before saving and one inside the insertion's transaction.
DefinicaoCadastro Cadastro_Filiais()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_Filiais");
    d.formulario = QStringLiteral("F_Filiais");
    d.titulo = QStringLiteral("Cadastro de filiais (F_Filiais)");
    d.tabela = QStringLiteral("FILIAIS");
    d.colunaChave = QStringLiteral("CODIGO");
    d.chave = campo("CODIGO", "C_Codigo", "Código", TipoCampo::Inteiro, 10);
    d.campos = { campo("NOME", "C_Nome", "Nome da filial", TipoCampo::Maiusculo, 40),
        campo("GERENTE", "C_Gerente", "Gerente", TipoCampo::Maiusculo, 40),
        campo("APELIDO", "C_Apelido", "Apelido", TipoCampo::Maiusculo, 15) };
    d.colunaNome = QStringLiteral("NOME");
    // Code 1 is the system's default branch, the one the first text below declares protected;
    // Filial_Clone also falls back to it.
    d.chavePadrao = QStringLiteral("1");
    d.prefixoDireitos = QStringLiteral("FIL");
    d.consulta = QStringLiteral("TF_Cons_Filiais");
    d.prefixoConsulta = QStringLiteral("TabFiliaisCons");
    d.entidadeAuditoria = QStringLiteral("FILIAL");
    d.textos = { QStringLiteral("A Filial de código \"1\" é default (padrão) do sistema e não pode ser excluida / "
                                "alterada"),
        {}, QStringLiteral("O nome da filial deve ser preenchido.|Digite um nome."),
        QStringLiteral("ERRO NOME DA FILIAL"), QStringLiteral("ERRO GRAVAR FILIAL"),
        QStringLiteral("Deseja realmente excluir a filial "), QStringLiteral("EXCLUIR FILIAL"),
        QStringLiteral("ERRO EXCLUIR FILIAL") };
    // A stored branch may still be renamed; only a new code above the limit is refused.
    d.validarDepoisDoNome = [](const RegistroCadastro&, bool inserindo) -> std::optional<Aviso> {
        // The limit goes by the highest stored code, not by the number of branches. With 19 as the
        // highest, 19 + 1 = 20 passes; with 20, 21 is refused. Gaps left by lower codes do not
        // make room.
        if (!inserindo
            || MostraCampo_Max(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO")).toLongLong() + 1 <= kMaximoFiliais)
            return std::nullopt;
        return Aviso { QStringLiteral(
                           "Para controlar ESTOQUE de mais de %1 filiais, terá que entrar em contato com seu "
                           "programador.")
                           .arg(kMaximoFiliais),
            QStringLiteral("ATENÇÃO"), 3, {} };
    };
    // Works in the transaction that inserts the branch, so an exception here must undo the new row
    // too. That is why the limit is raised as an error at this point rather than returned as a
    // notice.
    d.aoIncluir = [](const RegistroCadastro& r, TDescTransacao& transacao) -> std::optional<Aviso> {
        const qint64 codigo = r.value(QStringLiteral("CODIGO")).toLongLong();
        // Another workstation may have taken the last code meanwhile.
        if (codigo > kMaximoFiliais)
            throw Erro(QStringLiteral("O limite de %1 filiais foi atingido.").arg(kMaximoFiliais));
        // ATIVA is not among the declared fields, so it is set here; the branch look-up lists only
        // rows with 'S' and would otherwise leave the new branch out.
        AlteraRegistro(QStringLiteral("FILIAIS"), QStringLiteral("ATIVA"), QStringLiteral("S"),
            Condicao(QStringLiteral("where CODIGO = ?"), { codigo }), transacao);
        // Its orders and service orders are numbered by sequences of its own.
        Cria_Generators_Documentos_Filial(int(codigo), transacao);
        return std::nullopt;
    };
    return d;
}

std::optional<int> Filial_Clone(const QString& texto)
{
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty())
        return 1;
    bool ok = false;
    // Text such as "2a" clears `ok`, and the condition below then stops before querying.
    const int filial = codigo.toInt(&ok);
    if (!ok
        || Consulta_Valor_SQL(QStringLiteral("select CODIGO from FILIAIS where CODIGO = ?"), { filial })
               .toString()
               .isEmpty())
        return std::nullopt;
    return filial;
}

QString Texto_Filiais_Disponiveis()
{
    QString texto = QStringLiteral("O código informado não corresponde a uma filial válida|Confira abaixo as filiais "
                                   "disponíveis.|");
    // Inactive branches are listed too, in line with Filial_Clone, which accepts any stored code.
    QSqlQuery q = Executa_Select(QStringLiteral("select CODIGO, APELIDO from FILIAIS order by CODIGO"));
    while (q.next())
        texto += QStringLiteral("Filial: ") + q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString()
            + QStringLiteral("|");
    return texto;
}

// Expects `nova` to have no rows of its own in these tables: the statements only insert and never
// replace, so a second run would try to add everything again. The logo files are not part of it.
void Clona_Filial(int origem, int nova, const std::function<void(const QString&)>& andamento)
{
    // The callback is optional, and calling an empty std::function would throw, hence the test.
    const auto etapa = [&andamento](const QString& texto) {
        if (andamento)
            andamento(texto);
    };
    // Opened before the first write and committed only at the very end; an exception from any step
    // leaves the function without reaching the commit.
    UnidadeDeTrabalho unidade;
    if (Consulta_Valor_SQL(QStringLiteral("select CODIGO from FILIAIS where CODIGO = ?"), { origem })
            .toString()
            .isEmpty())
        throw Erro(QStringLiteral("A filial %1 não existe.").arg(origem));
    const QString cnpj = QStringLiteral("EMPRESA-CGC");
    etapa(QStringLiteral("Clonando Configurações"));
    // Settings take their keys from the generator the configuration store uses, moved past every stored key
    // (a move forward stays harmless when the copy is rolled back).
    Avanca_Generator_Ate(QStringLiteral("CONFIG_GENERATOR"), maximo("select max(CHAVE_CONFIG) from CONFIG"));
    // The CNPJ setting is filtered out here because it identifies the source company; the next
    // statement gives the new branch an empty row for it. The parameters follow the order of the
    // question marks: new branch, source branch, excluded setting.
    RodaSqlGenerico(QStringLiteral("insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) select "
                                   "gen_id(CONFIG_GENERATOR, 1), C.SECAO_CAMPO, C.CONTEUDO, ? from CONFIG C where "
                                   "C.FILIAL = ? and C.SECAO_CAMPO <> ?"),
        unidade, { nova, origem, cnpj });
    RodaSqlGenerico(QStringLiteral("insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) values "
                                   "(gen_id(CONFIG_GENERATOR, 1), ?, '', ?)"),
        unidade, { cnpj, nova });
    // Rights take their keys from the rights editor's generator, moved past every stored key as above.
    etapa(QStringLiteral("Clonando Acessos"));
    Avanca_Generator_Ate(QStringLiteral("GEN_ACESSOS_ORDEM"), maximo("select max(ORDEM) from ACESSOS"));
    RodaSqlGenerico(QStringLiteral("insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) select "
                                   "gen_id(GEN_ACESSOS_ORDEM, 1), A.CODIGO_USUARIO, A.CODIGO_ACESSO, ? from ACESSOS A "
                                   "where A.FILIAL = ? order by A.ORDEM"),
        unidade, { nova, origem });
    etapa(QStringLiteral("Clonando Tributos"));
    // No key is drawn for this table: the copied rows differ from their source only in the branch
    // code.
    RodaSqlGenerico(QStringLiteral("insert into TRIBUTOS (IMPOSTO, CODIGO, CODIGO_FILIAL) select T.IMPOSTO, T.CODIGO, "
                                   "? from TRIBUTOS T where T.CODIGO_FILIAL = ?"),
        unidade, { nova, origem });
    etapa(QStringLiteral("Clonando Tributos de Produtos"));
    // Again only the branch code changes. The columns are named twice, in the insert and in the
    // select, and both lists must keep the same order; a column added to the table is not copied
    // until it is in both.
    RodaSqlGenerico(QStringLiteral("insert into PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL, CODIGO_TRIBUTO, "
                                   "CODIGO_TRIBUTO_CONTRIBUINT, ALIQ_ICMS_INTERNA, ALIQ_IPI_INTERNA, "
                                   "PERCENT_REDUC_BC_ICMS, ALIQUOTA_FCP, INCIDE_FCP) select PT.CODIGO_PRODUTO, ?, "
                                   "PT.CODIGO_TRIBUTO, PT.CODIGO_TRIBUTO_CONTRIBUINT, PT.ALIQ_ICMS_INTERNA, "
                                   "PT.ALIQ_IPI_INTERNA, PT.PERCENT_REDUC_BC_ICMS, PT.ALIQUOTA_FCP, PT.INCIDE_FCP "
                                   "from PRODUTOS_TRIB PT where PT.CODIGO_FILIAL = ?"),
        unidade, { nova, origem });
    etapa(QStringLiteral("Clonando Aliquotas de ICMS"));
    // This key comes from no generator but continues from the highest code across all branches. If
    // that is 120 and the source has three rates, row_number gives 1 to 3 and the new codes are
    // 121, 122 and 123. The cast gives the bare parameter a type for the addition.
    RodaSqlGenerico(QStringLiteral("insert into ALIQ_ICMS (CODIGO, ALIQUOTA_CONTRIB, ALIQUOTA_NAO_CONTRIB, UF, "
                                   "CODIGO_TRIBUTO_CONTRIB, CODIGO_FILIAL) select cast(? as integer) + row_number() "
                                   "over (order by A.CODIGO), A.ALIQUOTA_CONTRIB, A.ALIQUOTA_NAO_CONTRIB, A.UF, "
                                   "A.CODIGO_TRIBUTO_CONTRIB, ? from ALIQ_ICMS A where A.CODIGO_FILIAL = ?"),
        unidade, { maximo("select max(CODIGO) from ALIQ_ICMS"), nova, origem });
    unidade.commit();
}

// The order of the three paths matters, since the copy pairs source and target by index. The names
// are appended directly to the folder text, which must therefore end in a separator. Branch 2 gets
// Logo_NFe2.bmp, Logo_Pedido2.bmp and Logo_Pedido2_MeiaPagina.bmp.
QStringList Logotipos_Filial(int filial)
{
    const QString pasta = Pasta_Do_Executavel(QStringLiteral("Dados"));
    const QString n = QString::number(filial);
    return { pasta + QStringLiteral("Logo_NFe") + n + QStringLiteral(".bmp"),
        pasta + QStringLiteral("Logo_Pedido") + n + QStringLiteral(".bmp"),
        pasta + QStringLiteral("Logo_Pedido") + n + QStringLiteral("_MeiaPagina.bmp") };
}

CopiaLogotipos Clona_Logotipos_Filial(int origem, int nova)
{
    CopiaLogotipos copia;
    copia.origens = Logotipos_Filial(origem);
    const QStringList destinos = Logotipos_Filial(nova);
    // Paths go through caminhoLocal only at the moment of file access; `origens` keeps the
    // unconverted form for the caller.
    const auto existe = [](const QString& arquivo) { return QFile::exists(plataforma::caminhoLocal(arquivo)); };
    // Must precede the completeness test, which would otherwise report a branch without any logo
    // as one with missing files.
    if (std::none_of(copia.origens.cbegin(), copia.origens.cend(), existe)) {
        copia.resultado = ResultadoLogotipos::SemLogotipos;
        return copia;
    }
    if (!std::all_of(copia.origens.cbegin(), copia.origens.cend(), existe)) {
        copia.resultado = ResultadoLogotipos::FaltamOrigem;
        return copia;
    }
    // The targets are checked together before the first copy, so a conflict on the third file does
    // not leave two already copied.
    for (const QString& arquivo : destinos) {
        if (existe(arquivo)) {
            copia.resultado = ResultadoLogotipos::DestinoExiste;
            return copia;
        }
    }
    for (int i = 0; i < destinos.size(); ++i) {
        QFile arquivo(plataforma::caminhoLocal(copia.origens[i]));
        // QFile::copy refuses an existing target by itself, so a file that appears after the check
        // above is not overwritten but ends as a failed copy.
        if (!arquivo.copy(plataforma::caminhoLocal(destinos[i]))) {
            copia.erro = arquivo.errorString();
            copia.resultado = ResultadoLogotipos::Falhou;
            return copia;
        }
    }
    copia.resultado = ResultadoLogotipos::Copiados;
    return copia;
}

} // namespace pellurix
