/*
 * Builds the field, table and text definitions of three registers (service groups, service-order
 * progress states and services) and answers the lookups that go with a service's fiscal codes. The
 * definitions are plain data plus validation lambdas that read a record's values by column name,
 * so the column given to each field must match the one its lambda asks for. The fiscal functions
 * work on list entries that start with their code: the code is cut from the entry's start, and the
 * municipal tax code is then looked up by CNAE and service item. Nothing is kept between calls;
 * what the functions need comes from their arguments, the database or the configuration.
 */
#include "services/CadastrosServicos.h"

#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/CidadesCnae.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
// Column and control names are converted as Latin-1, but the label as UTF-8, because labels carry
// accents that the other conversion would garble. The last member, the options, starts empty; a
// list field that has its entries ready gets them afterwards, as the tax-code field of the
// services register does.
CampoCadastro campo(const char* coluna, const char* controle, const char* rotulo, TipoCampo tipo, int tamanho)
{
    return CampoCadastro { QString::fromLatin1(coluna), QString::fromLatin1(controle), QString::fromUtf8(rotulo), tipo,
        tamanho, {} };
}

// Tells whether a table holds a row with this CODIGO. Text that is not a whole number, blank
// included, answers false without a query. The table name is joined into the SQL, so pass only a
// literal from the code; the code itself is bound as a parameter.
bool existe(const char* tabela, const QString& codigo)
{
    bool ok = false;
    const qint64 numero = codigo.trimmed().toLongLong(&ok);
    return ok
        && Consulta_Valor_SQL(
               QStringLiteral("select 1 from ") + QString::fromLatin1(tabela) + QStringLiteral(" where CODIGO = ?"),
               { numero })
               .toInt()
        == 1;
}
} // namespace

DefinicaoCadastro Cadastro_GrupoDeServicos()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_GrupoDeServicos");
    d.formulario = QStringLiteral("F_GrupoDeServicos");
    d.titulo = QStringLiteral("F_GrupoDeServicos");
    d.tabela = QStringLiteral("GR_SERV");
    d.colunaChave = QStringLiteral("CODIGO");
    d.chave = campo("CODIGO", "C_Cod", "Codígo", TipoCampo::Inteiro, 7);
    d.campos = { campo("NOME", "C_Nome", "Nome", TipoCampo::Maiusculo, 50) };
    d.colunaNome = QStringLiteral("NOME");
    d.chavePadrao = QStringLiteral("1");
    d.prefixoDireitos = QStringLiteral("GSE");
    d.consulta = QStringLiteral("TF_Cons_GruposDeServicos");
    d.prefixoConsulta = QStringLiteral("TabGr_ServCons");
    d.entidadeAuditoria = QStringLiteral("GRUPO DE SERVICO");
    // The texts are filled by position, so each keeps its place even when unused: the empty second
    // entry must stay, or every later message and title would move up by one.
    d.textos = { QStringLiteral("O grupo de serviços de código \"1\" é default (padrão) do sistema e não pode ser "
                                "excluido / alterado"),
        {}, QStringLiteral("O nome do grupo de serviço deve ser preenchido. |Digite um nome."),
        QStringLiteral("ERRO NOME DO GRUPO SERV."), QStringLiteral("ERRO GRAVAR GRUPO DE SERV."),
        QStringLiteral("Deseja realmente excluir o grupo de serviços "), QStringLiteral("EXCLUIR GRUPO DE SERV."),
        QStringLiteral("ERRO EXCLUIR GRUPO DE SERV.") };
    return d;
}

// State 1 is the default key here, and its refusal text fills both of the first two places, where
// the other two registers leave the second empty. Besides the name, an abbreviation is required.
DefinicaoCadastro Cadastro_AndamentoOS()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_AndamentoOS");
    d.formulario = QStringLiteral("F_AndamentoOS");
    d.titulo = QStringLiteral("Andamento de O.S.                                        (F_AndamentoOS / TAndaOS)");
    d.tabela = QStringLiteral("ANDAMENTO_OS");
    d.colunaChave = QStringLiteral("CODIGO");
    d.chave = campo("CODIGO", "C_Codigo", "Código", TipoCampo::Inteiro, 3);
    d.campos = { campo("NOME", "C_Nome", "Nome", TipoCampo::Maiusculo, 50),
        campo("ABREVIATURA", "C_Abreviatura", "Abreviatura", TipoCampo::Maiusculo, 17) };
    d.colunaNome = QStringLiteral("NOME");
    d.chavePadrao = QStringLiteral("1");
    d.prefixoDireitos = QStringLiteral("ANDA_OS");
    d.consulta = QStringLiteral("TF_Cons_AndaOS");
    d.prefixoConsulta = QStringLiteral("TabAndaOSCons");
    d.entidadeAuditoria = QStringLiteral("ANDAMENTO O.S.");
    // Used twice: in the texts and in the check below, which captures it by value because the
    // lambda is called long after this function has returned.
    const QString nomeVazio = QStringLiteral("O nome do Andamento O.S. deve ser preenchido.");
    const QString padrao
        = QStringLiteral("O Andamento de O.S. \"1\" é default (padrão) do sistema e não pode ser excluido / alterado");
    d.textos = { padrao, padrao, nomeVazio, QStringLiteral("ERRO NOME DO ANDAMENTO O.S."),
        QStringLiteral("ERRO GRAVAR ANDAMENTO O.S."), QStringLiteral("Deseja realmente excluir o Andamento de O.S."),
        QStringLiteral("EXCLUIR ANDAMENTO"), QStringLiteral("ERRO EXCLUIR ANDAMENTO O.S.") };
    // An empty name has a title of its own; a name of blanks is the shared check's.
    d.validarAntesDoNome = [nomeVazio](const RegistroCadastro& r, bool) -> std::optional<Aviso> {
        if (r.value(QStringLiteral("NOME")).isEmpty())
            return Aviso { nomeVazio, QStringLiteral("ERRO NOME ANDAMENTO O.S."), 3, QStringLiteral("C_Nome") };
        return std::nullopt;
    };
    // Trims before testing, so an abbreviation made of blanks is refused like an empty one. The
    // notice names C_Abreviatura, the control of the field at fault.
    d.validarDepoisDoNome = [](const RegistroCadastro& r, bool) -> std::optional<Aviso> {
        if (r.value(QStringLiteral("ABREVIATURA")).trimmed().isEmpty())
            return Aviso { QStringLiteral("A abreviatura do Andamento O.S. deve ser preenchido."),
                QStringLiteral("ERRO ABREVIATURA ANDAMENTO O.S."), 3, QStringLiteral("C_Abreviatura") };
        return std::nullopt;
    };
    return d;
}

// Joins a service to its group and to its fiscal codes. Only the CODIGO_TRIBUTO field gets its
// options here, from the argument; the CNAE, NBS and ITEM_SERV lists leave with none. Their sizes
// of 9, 12 and 5 are the widths with which Codigo_Entrada_Lista cuts the code from an entry.
DefinicaoCadastro Cadastro_Servicos(const QStringList& tributos)
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_Servicos");
    d.formulario = QStringLiteral("F_Servicos");
    d.titulo = QStringLiteral("Cadastro de serviços (F_Servicos)");
    d.tabela = QStringLiteral("SERVICOS");
    d.colunaChave = QStringLiteral("CODIGO");
    // The code is proposed by Novo (the highest plus one) and may be typed over; the screen saves it as typed.
    d.chave = campo("CODIGO", "C_Cod", "Cod do serviço", TipoCampo::Inteiro, 7);
    CampoCadastro tributo = campo("CODIGO_TRIBUTO", "C_Tributo", "Trib. ñ contrib.", TipoCampo::Lista, 2);
    tributo.opcoes = tributos;
    d.campos = {
        campo("DESCRICAO", "C_Nome", "Nome do serviço", TipoCampo::Maiusculo, 50),
        campo("VALOR", "C_Valor", "Valor do serviço", TipoCampo::Decimal, 15),
        campo("CODIGO_GRUPO", "C_Grupo", "Grupo", TipoCampo::Inteiro, 7),
        tributo,
        campo("ALIQ_ISSQN", "C_AliqISS", "Alíquota ISS(%)", TipoCampo::Decimal, 6),
        campo("CNAE", "cbCNAE", "Código CNAE Atividade Serviço", TipoCampo::Lista, 9),
        campo("NBS", "cbNBS", "Código NBS - Nomenclatura Brasileira de Serviços", TipoCampo::Lista, 12),
        campo("ITEM_SERV", "cbRamoServico", "Código do Serviço (LC 116) Prestado Pela Empresa", TipoCampo::Lista, 5),
        campo("COD_TRIB_MUN", "edCodTribMun", "Código Tributação Município", TipoCampo::Texto, 20),
    };
    d.colunaNome = QStringLiteral("DESCRICAO");
    d.prefixoDireitos = QStringLiteral("SERV");
    d.consulta = QStringLiteral("TF_Cons_Servicos");
    d.prefixoConsulta = QStringLiteral("TabServicosCons");
    d.entidadeAuditoria = QStringLiteral("SERVICO");
    // No default key is set in this register, since two services are protected, not one:
    // Servico_Padrao knows both, and Mensagem_Servico_Padrao can word the refusal for either. The
    // text stored here is the one for service 1.
    d.textos = { Mensagem_Servico_Padrao(QStringLiteral("1")), {},
        QStringLiteral("O nome do serviço deve ser preenchido. |Digite um nome."),
        QStringLiteral("ERRO NOME DO SERVIÇO"), QStringLiteral("ERRO GRAVAR SERVIÇO"),
        QStringLiteral("Deseja realmente excluir o serviço "), QStringLiteral("EXCLUIR SERVIÇO"),
        QStringLiteral("ERRO EXCLUIR SERVIÇO") };
    d.validarAntesDoNome = [](const RegistroCadastro& r, bool) -> std::optional<Aviso> {
        bool ok = false;
        // The conversion flag catches blank or non-numeric text and the comparison catches the
        // rest: "abc" and "" fail the first, "0" and "-3" the second, while " 12 " passes as 12.
        const qint64 codigo = r.value(QStringLiteral("CODIGO")).trimmed().toLongLong(&ok);
        if (!ok || codigo <= 0)
            return Aviso { QStringLiteral("Informe o código do serviço."), QStringLiteral("VALIDAÇÃO DE CÓDIGO"), 3,
                QStringLiteral("C_Cod") };
        return std::nullopt;
    };
    d.validarDepoisDoNome = [](const RegistroCadastro& r, bool) -> std::optional<Aviso> {
        // A blank or non-numeric group never reaches the database, as existe answers false for it,
        // so a missing group and an unknown one give the same notice.
        if (!existe("GR_SERV", r.value(QStringLiteral("CODIGO_GRUPO"))))
            return Aviso { QStringLiteral("O grupo de serviço deve ser informado."),
                QStringLiteral("ERRO GRUPO DE SERVIÇO"), 3, QStringLiteral("C_Grupo") };
        return std::nullopt;
    };
    return d;
}

// Compares text after trimming, so " 2 " counts as the default service 2.
bool Servico_Padrao(const QString& codigo)
{
    const QString c = codigo.trimmed();
    return c == QLatin1String("1") || c == QLatin1String("2");
}

QString Mensagem_Servico_Padrao(const QString& codigo)
{
    return QStringLiteral("O serviço de código \"") + codigo.trimmed()
        + QStringLiteral("\" é default (padrão) do sistema e não pode ser excluido / alterado");
}

QString Mensagem_Codigo_Duplicado(const QString& nome)
{
    return QStringLiteral("O Código informado já está cadastrado para o serviço: ") + nome
        + QStringLiteral(". Por favor informe um novo código, ou utilize o código sugerido.");
}

qint64 Proximo_Codigo_Servico()
{
    return Proximo_Codigo(QStringLiteral("SERVICOS"), QStringLiteral("CODIGO"));
}

QStringList Codigos_Tributos()
{
    QStringList codigos;
    QSqlQuery q = Executa_Select(QStringLiteral("Select T.CODIGO From TRIBUTOS T"));
    while (q.next()) {
        // The same code can come back in several rows, so only its first appearance is kept.
        // Trimming comes before the comparison, so that padded and unpadded forms of one code
        // count as the same entry.
        const QString codigo = q.value(0).toString().trimmed();
        if (!codigos.contains(codigo))
            codigos << codigo;
    }
    return codigos;
}

QString Pergunta_Alterar_Andamento_Padrao()
{
    return QStringLiteral("O Andamento de O.S. \"1\" é default (padrão) do sistema e não é aconselhável "
                          "altera-lo.|Confirma a edição do Andamento O.S.?");
}

// Items and tax codes are parallel lists: codigosTributacao[i] belongs to itens[i]. A blank CNAE,
// or a failed item lookup, returns the empty result with encontrado false, and no tax code is
// asked for.
ItensServicoCnae Itens_Servico_CNAE(const QString& cnae)
{
    ItensServicoCnae r;
    QString descricoes, codigos;
    if (cnae.trimmed().isEmpty() || !Lista_Itens_Servico_CNAE(cnae, descricoes, codigos))
        return r;
    r.encontrado = true;
    // The items arrive as one text with a line each. The split keeps empty pieces, and as the loop
    // below adds one code per piece, the two lists still have equal length.
    r.itens = descricoes.split(QLatin1Char('\n'));
    // The codes are asked item by item: an item without one leaves no place in the joined list.
    for (const QString& item : std::as_const(r.itens)) {
        // Declared inside the loop so that each item starts with an empty code; one declared
        // outside could carry the previous item's code over to an item that has none.
        QString codigo;
        Codigo_Tributacao_Municipal(cnae, Codigo_Entrada_Lista(item, 5), codigo);
        r.codigosTributacao << codigo;
    }
    return r;
}

// An entry shorter than the width is taken whole. With width 5, an entry starting "1.05 " gives
// "1.05": the trim drops the padding after a short code.
QString Codigo_Entrada_Lista(const QString& entrada, int largura)
{
    return entrada.left(largura).trimmed();
}

int Posicao_Codigo_Na_Lista(const QStringList& lista, const QString& codigo)
{
    const QString procurado = codigo.trimmed();
    // Without this exit a blank code would search for a lone blank, which every entry contains
    // once one is appended, and the first entry would be chosen.
    if (procurado.isEmpty())
        return -1;
    for (int i = 0; i < lista.size(); ++i) {
        // The blank added to both sides marks the code's end: "1.0" does not match "1.05 Text",
        // because a 5 follows it, while an entry that is just "1.05" still matches "1.05".
        if ((lista[i] + QLatin1Char(' ')).contains(procurado + QLatin1Char(' ')))
            return i;
    }
    return -1;
}

QString Codigo_Tributacao_Servico(const QString& cnae, const QString& item)
{
    QString codigo;
    Codigo_Tributacao_Municipal(cnae, item, codigo);
    // The configured code is read only when the lookup leaves nothing but blanks, so a code found
    // for the CNAE and item wins over the configured one. The result is trimmed in both cases and
    // may be empty if neither source has a value.
    if (codigo.trimmed().isEmpty())
        codigo = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NFSE_COD_TRIB_MUN"), false);
    return codigo.trimmed();
}

} // namespace pellurix
