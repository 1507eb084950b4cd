/*
 * Loads, checks and stores the rows of CLIENTES together with their rows in CLI_COMPLE and
 * DESCONTOS_GR_PR. Le_Cliente fills a RegistroCliente, the checks return an Aviso or nothing, and
 * Grava_Cliente writes the record back; Completa_Codigo_Cidade and Confere_Codigo_Cidade may also
 * change the record on the way. Grava_Cliente and Exclui_Cliente call none of the checks, so the
 * caller has to run them first. An empty codigo marks a client that is not stored yet. Each
 * writing function that takes no transaction opens its own UnidadeDeTrabalho and commits it as the
 * last step, while the helpers work inside the transaction they receive.
 */
#include "registry/people_fiscal_finance/Clientes.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/cadastro/ChaveNova.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

namespace pellurix {

namespace {
const QString kTabelaClientes = QStringLiteral("CLIENTES");

// The callers compare the text exactly with "S" or "N", so a blank or unexpected setting falls on
// the side of whatever is not the compared letter.
QString config(const char* chave)
{
    return Le_Config(QStringLiteral("TXT"), QString::fromLatin1(chave));
}

// An invalid QDate becomes a null variant that still carries the date type, so a date left blank
// is not passed on as a real day.
QVariant data(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

// Carries the Decimal itself inside the variant, with no step through double or text here.
QVariant decimal(const Decimal& d)
{
    return QVariant::fromValue(d);
}

// Applied both to stored values and to the tests for blanks, so a field holding only spaces counts
// as empty.
QString t(const QString& texto)
{
    return texto.trimmed();
}

// The columns every save writes, with their values, in the order of the update statements.
QList<std::pair<QString, QVariant>> colunasGravadas(const RegistroCliente& r)
{
    // Without a delivery address the number is forced to "0", whatever was typed: a blank address
    // with number "15" stores "0". With an address the typed number is kept, even when blank.
    const QString entrNumero = t(r.entrEndereco).isEmpty() ? QStringLiteral("0") : t(r.entrNumero);
    // PESSOA and FILIAL are left out on purpose of the update path: a save of an existing client
    // does not touch them. OBS is trimmed first and then cut to 80 characters. A group code that
    // is not a number would become 0 here, which is why Confere_Grupo_Cliente has to come before
    // the save.
    QList<std::pair<QString, QVariant>> c {
        { QStringLiteral("NOME"), t(r.nome) },
        { QStringLiteral("NOME_FANTASIA"), t(r.nomeFantasia) },
        { QStringLiteral("CGC_CPF"), t(r.cgcCpf) },
        { QStringLiteral("INSC_EST_RG"), t(r.inscEstRg) },
        { QStringLiteral("PESQUISA1"), t(r.pesquisa1) },
        { QStringLiteral("PESQUISA2"), t(r.pesquisa2) },
        { QStringLiteral("FONE1"), t(r.fone1) },
        { QStringLiteral("FONE2"), t(r.fone2) },
        { QStringLiteral("FAX"), t(r.fax) },
        { QStringLiteral("OBS"), t(r.obs).left(80) },
        { QStringLiteral("ENDERECO"), t(r.endereco) },
        { QStringLiteral("CIDADE"), t(r.cidade) },
        { QStringLiteral("BAIRRO"), t(r.bairro) },
        { QStringLiteral("DATA_ULTIMA_COMPRA"), data(r.dataUltimaCompra) },
        { QStringLiteral("VR_ULTIMA_COMPRA"), decimal(r.vrUltimaCompra) },
        { QStringLiteral("LIMITE_CREDITO"), decimal(r.limiteCredito) },
        { QStringLiteral("DATA_ANIVER"), data(r.dataAniver) },
        { QStringLiteral("ESTADO"), t(r.estado) },
        { QStringLiteral("CEP"), t(r.cep) },
        { QStringLiteral("CODIGO_GRUPO"), t(r.codigoGrupo).toLongLong() },
        { QStringLiteral("ULTIMO_CONTATO"), data(r.ultimoContato) },
        { QStringLiteral("EMAIL1"), t(r.email1).toLower() },
        { QStringLiteral("EMAIL2"), t(r.email2).toLower() },
        { QStringLiteral("LIMITE_CHEQ_PRE"), decimal(r.limiteCheqPre) },
        { QStringLiteral("RG"), t(r.rg) },
        { QStringLiteral("DATA_CADASTRO"), data(r.dataCadastro) },
        { QStringLiteral("ENTR_ENDERECO"), t(r.entrEndereco) },
        { QStringLiteral("ENTR_NUMERO"), entrNumero },
        { QStringLiteral("ENTR_COMPLEMENTO"), t(r.entrComplemento) },
        { QStringLiteral("ENTR_BAIRRO"), t(r.entrBairro) },
        { QStringLiteral("ENTR_CIDADE"), t(r.entrCidade) },
        { QStringLiteral("ENTR_UF"), t(r.entrUf) },
        { QStringLiteral("ENTR_CEP"), t(r.entrCep) },
        { QStringLiteral("DESATIVADO"), r.desativado ? QStringLiteral("S") : QStringLiteral("N") },
        { QStringLiteral("NUMERO"), t(r.numero).isEmpty() ? QStringLiteral("0") : t(r.numero) },
        { QStringLiteral("COMPLEMENTO"), t(r.complemento) },
        { QStringLiteral("CODIGO_CIDADE"), t(r.codigoCidade) },
        { QStringLiteral("NOME_CONTATO"), t(r.nomeContato) },
        { QStringLiteral("ISS_RETIDO"), r.issRetido ? QStringLiteral("S") : QStringLiteral("N") },
        { QStringLiteral("OPERACAO_INDFINAL"), Indicador_Final_Texto(r.indicadorFinal) },
    };
    return c;
}

// The key is bound as a number; text that is not a number, blank included, turns into 0 instead of
// raising an error.
Condicao doCliente(const QString& codigo)
{
    return Condicao(QStringLiteral("where CODIGO_CLIENTE = ?"), { codigo.toLongLong() });
}

// Updates the complement when the client has a row and inserts one otherwise. A blank text is
// written too, so clearing the field on screen also clears what was stored.
void gravaComplemento(const QString& codigo, const QString& texto, TDescTransacao& transacao)
{
    // The query asks for the key and not for the text: a row whose complement is blank would
    // otherwise look like no row and lead to a second insert.
    const bool existe = !Consulta_Valor_SQL(QStringLiteral("select CODIGO_CLIENTE from CLI_COMPLE where "
                                                           "CODIGO_CLIENTE = ?"),
        { codigo.toLongLong() })
                             .toString()
                             .isEmpty();
    if (existe)
        AlteraRegistro(QStringLiteral("CLI_COMPLE"), QStringLiteral("INFORM_COMPLE"), texto.trimmed(),
            doCliente(codigo), transacao);
    else
        InsereRegisto(QStringLiteral("CLI_COMPLE"),
            { QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("INFORM_COMPLE") },
            { codigo.toLongLong(), texto.trimmed() }, transacao);
}

// Lines without a group code cannot be stored and are skipped; every valid line is written.
void gravaDescontos(const RegistroCliente& r, TDescTransacao& transacao)
{
    // The stored lines are replaced as a whole: a line taken out of r.descontos disappears because
    // it is deleted here and not inserted again. Both steps share the caller's transaction, so the
    // deletion does not stand without the new lines.
    ExcluiRegistro(QStringLiteral("DESCONTOS_GR_PR"), doCliente(r.codigo), transacao);
    for (const DescontoCliente& d : r.descontos) {
        if (d.grupo <= 0)
            continue;
        InsereRegisto(QStringLiteral("DESCONTOS_GR_PR"),
            { QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("CODIGO_GRUPO"), QStringLiteral("DESCONTO_PERC") },
            { r.codigo.toLongLong(), d.grupo, decimal(d.percentual) }, transacao);
    }
}

// A NULL column comes back as an empty string, so the record does not tell NULL from blank.
QString texto(const QSqlQuery& q, const char* coluna)
{
    return q.value(QString::fromLatin1(coluna)).toString();
}
} // namespace

// Counterpart of Indicador_Final_Indice. Any index other than 0 and 1 gives "DECIDIR", so an index
// of -1 is stored that way and read back as 2.
QString Indicador_Final_Texto(int indice)
{
    switch (indice) {
    case 0:
        return QStringLiteral("REVENDA");
    case 1:
        return QStringLiteral("CONSUMIDOR");
    default:
        return QStringLiteral("DECIDIR");
    }
}

// The comparison is exact; blank, NULL or unknown text gives 2, the index that is written as
// "DECIDIR".
int Indicador_Final_Indice(const QString& texto)
{
    if (texto == QLatin1String("REVENDA"))
        return 0;
    if (texto == QLatin1String("CONSUMIDOR"))
        return 1;
    return 2;
}

// Returns nothing when the code has no row. CHEQ_SEM_FUNDOS and ETIQUETA_AUTOMATICA are not loaded
// into the record; Grava_Cliente writes them for an existing client only when they hold a value.
std::optional<RegistroCliente> Le_Cliente(qint64 codigo)
{
    QSqlQuery q = Executa_Select(QStringLiteral("Select * From CLIENTES   Where CODIGO_CLIENTE = ?"), { codigo });
    if (!q.next())
        return std::nullopt;
    // decimalDoCampo takes a column position, and the positions of a "Select *" depend on the
    // table, so they are looked up by name.
    const int colunaLimite = q.record().indexOf(QStringLiteral("LIMITE_CREDITO"));
    const int colunaCheque = q.record().indexOf(QStringLiteral("LIMITE_CHEQ_PRE"));
    const int colunaUltima = q.record().indexOf(QStringLiteral("VR_ULTIMA_COMPRA"));
    RegistroCliente r;
    r.codigo = QString::number(codigo);
    r.pessoa = texto(q, "PESSOA");
    r.nome = texto(q, "NOME");
    r.nomeFantasia = texto(q, "NOME_FANTASIA");
    r.cgcCpf = texto(q, "CGC_CPF");
    r.inscEstRg = texto(q, "INSC_EST_RG");
    r.rg = texto(q, "RG");
    r.pesquisa1 = texto(q, "PESQUISA1");
    r.pesquisa2 = texto(q, "PESQUISA2");
    r.fone1 = texto(q, "FONE1");
    r.fone2 = texto(q, "FONE2");
    r.fax = texto(q, "FAX");
    r.obs = texto(q, "OBS");
    r.endereco = texto(q, "ENDERECO");
    r.numero = texto(q, "NUMERO");
    r.complemento = texto(q, "COMPLEMENTO");
    r.bairro = texto(q, "BAIRRO");
    r.cidade = texto(q, "CIDADE");
    r.estado = texto(q, "ESTADO");
    r.cep = texto(q, "CEP");
    r.codigoCidade = texto(q, "CODIGO_CIDADE");
    r.entrEndereco = texto(q, "ENTR_ENDERECO");
    r.entrNumero = texto(q, "ENTR_NUMERO");
    r.entrComplemento = texto(q, "ENTR_COMPLEMENTO");
    r.entrBairro = texto(q, "ENTR_BAIRRO");
    r.entrCidade = texto(q, "ENTR_CIDADE");
    r.entrUf = texto(q, "ENTR_UF");
    r.entrCep = texto(q, "ENTR_CEP");
    // Lower-cased as colunasGravadas does, so the record shows an address in the form a save would
    // store.
    r.email1 = texto(q, "EMAIL1").toLower();
    r.email2 = texto(q, "EMAIL2").toLower();
    r.nomeContato = texto(q, "NOME_CONTATO");
    r.codigoGrupo = texto(q, "CODIGO_GRUPO");
    r.limiteCredito = decimalDoCampo(q, colunaLimite);
    r.limiteCheqPre = decimalDoCampo(q, colunaCheque);
    r.vrUltimaCompra = decimalDoCampo(q, colunaUltima);
    r.dataCadastro = q.value(QStringLiteral("DATA_CADASTRO")).toDate();
    r.dataAniver = q.value(QStringLiteral("DATA_ANIVER")).toDate();
    r.ultimoContato = q.value(QStringLiteral("ULTIMO_CONTATO")).toDate();
    r.dataUltimaCompra = q.value(QStringLiteral("DATA_ULTIMA_COMPRA")).toDate();
    // Only an exact "S" counts as yes; NULL or any other text reads as no and becomes "N" on the
    // next save.
    r.desativado = texto(q, "DESATIVADO") == QLatin1String("S");
    r.issRetido = texto(q, "ISS_RETIDO") == QLatin1String("S");
    r.indicadorFinal = Indicador_Final_Indice(texto(q, "OPERACAO_INDFINAL"));
    // The complement lives in its own table; a client without a row there simply gets an empty
    // text.
    r.informComple = Consulta_Valor_SQL(
        QStringLiteral("select INFORM_COMPLE from CLI_COMPLE where CODIGO_CLIENTE = ?"), { codigo })
                         .toString();
    // The left join keeps a discount whose group is no longer in GR_PROD; its name is then empty,
    // but the line survives the next save, which rewrites the list from the record.
    QSqlQuery d = Executa_Select(QStringLiteral("select D.CODIGO_GRUPO, G.NOME, D.DESCONTO_PERC from DESCONTOS_GR_PR D "
                                                "left join GR_PROD G on G.CODIGO = D.CODIGO_GRUPO where "
                                                "D.CODIGO_CLIENTE = ? order by D.CODIGO_GRUPO"),
        { codigo });
    while (d.next())
        r.descontos << DescontoCliente { d.value(0).toLongLong(), d.value(1).toString(), decimalDoCampo(d, 2) };
    return r;
}

// Falls back on the city code configured for the current branch when the client's has no digits.
// The notice is returned only when that setting is blank too, and the record's code is then empty.
// Run before Confere_Codigo_Cidade, so that the code filled in here is the one looked up there.
std::optional<Aviso> Completa_Codigo_Cidade(RegistroCliente& r)
{
    // Done before the early returns, so a blank number becomes "0" even when the city code is
    // already present.
    if (t(r.numero).isEmpty())
        r.numero = QStringLiteral("0");
    if (!Somente_Digitos(r.codigoCidade).isEmpty())
        return std::nullopt;
    r.codigoCidade = MostraCampo_Txt(QStringLiteral("CONFIG"), QStringLiteral("SECAO_CAMPO"),
        QStringLiteral("EMPRESA-CIDADE-CODIGO"), QStringLiteral("CONTEUDO"),
        Condicao(QStringLiteral(" AND FILIAL = ?"), { sessao().iCodigoFilial }))
                         .trimmed();
    if (!r.codigoCidade.isEmpty())
        return std::nullopt;
    return Aviso { QStringLiteral(u"Não foi possível aplicar o Código da Cidade (IBGE) automaticamente para você, "
                                  u"pois na configuração do sistema (guia empresa) não consta o código da cidade."),
        QStringLiteral("Aviso"), 2, {} };
}

// A document is demanded only when the setting is exactly "N"; a blank setting lets the client
// through. What counts is having digits, so a field with nothing but punctuation is treated as not
// filled in.
std::optional<Aviso> Confere_Documento_Obrigatorio(const RegistroCliente& r)
{
    if (!Somente_Digitos(r.cgcCpf).isEmpty() || config("Geral-AceitarCadCli_Sem_CPF_CNPJ") != QLatin1String("N"))
        return std::nullopt;
    return Aviso { QStringLiteral("O CPF / CNPJ do cliente deve ser informado."), QStringLiteral("ERRO CPF / CNPJ"), 0,
        QStringLiteral("C_CPF_CGC") };
}

// The order of the tests decides the answer: first whether the check applies at all, then whether
// there is a code, and only then the lookup in CIDADE. A client of state "EX" is exempt even with
// electronic invoices enabled.
SituacaoCidade Confere_Codigo_Cidade(RegistroCliente& r)
{
    if (config("NOTA_FISCAL_ELETRONICA_HABILITADA") != QLatin1String("S") || t(r.estado) == QLatin1String("EX"))
        return SituacaoCidade::Dispensada;
    const QString codigo = Somente_Digitos(r.codigoCidade);
    if (codigo.isEmpty())
        return SituacaoCidade::Vazia;
    QSqlQuery q = Executa_Select(
        QStringLiteral("select NOME_MUNICIPIO from CIDADE where CODIGO_MUNICIPIO_NFE = ?"), { codigo.toLongLong() });
    if (!q.next())
        return SituacaoCidade::NaoConfere;
    // The registered name replaces the typed one, so the city and its code agree when the record
    // is saved. The other outcomes leave the name alone.
    r.cidade = q.value(0).toString();
    return SituacaoCidade::Confere;
}

// Meant for the two failing situations. Everything other than Vazia gets the mismatch notice, so
// the caller must filter out Dispensada and Confere first.
Aviso Aviso_Codigo_Cidade(SituacaoCidade situacao)
{
    if (situacao == SituacaoCidade::Vazia)
        return Aviso { QStringLiteral(u"Codigo da Cidade não foi preenchido!"), QStringLiteral("ERRO CODIGO CIDADE"), 3,
            QStringLiteral("C_CodigoCidade") };
    return Aviso { QStringLiteral(u"O Codigo Cidade não confere"), QStringLiteral(u"ERRO CÓD. CIDADE"), 3,
        QStringLiteral("C_CodigoCidade") };
}

// Tells whether another client holds the document. A blank document is never a duplicate. The
// whole text is compared, punctuation included, and not just the digits. With no code to except,
// -1 is bound so that the same statement serves both cases.
bool Documento_Cliente_Existe(const QString& documento, const QString& excetoCodigo)
{
    if (t(documento).isEmpty())
        return false;
    return !Consulta_Valor_SQL(
        QStringLiteral("select first 1 CODIGO_CLIENTE from CLIENTES where CGC_CPF = ? and CODIGO_CLIENTE <> ?"),
        { t(documento).toUpper(), excetoCodigo.isEmpty() ? qint64(-1) : excetoCodigo.toLongLong() })
                .toString()
                .isEmpty();
}

// Applies only to new clients, and only where duplicates are not accepted and the document is
// mandatory: with "Geral-AceitarCadCli_Sem_CPF_CNPJ" at anything but "N" it gives no notice. The
// database is asked last, once the settings call for it.
std::optional<Aviso> Confere_Duplicidade_Cliente(const RegistroCliente& r, bool novo)
{
    if (!novo || config("Geral-Aceitar_Duplicidade") == QLatin1String("S")
        || config("Geral-AceitarCadCli_Sem_CPF_CNPJ") != QLatin1String("N") || !Documento_Cliente_Existe(r.cgcCpf))
        return std::nullopt;
    if (r.pessoa == QLatin1String("J"))
        return Aviso { QStringLiteral(u"CNPJ já cadastrado. Não pode ser duplicado."), QStringLiteral("CNPJ CLIENTE"),
            3, QStringLiteral("C_CPF_CGC") };
    return Aviso { QStringLiteral(u"CPF já cadastrado. Não pode ser duplicado."), QStringLiteral("CPF CLIENTE"), 3,
        QStringLiteral("C_CPF_CGC") };
}

// Unlike Confere_Duplicidade_Cliente, this one does not depend on the document being mandatory. It
// needs at least one digit, so emptying the field, as the message suggests, lets the user go on.
std::optional<Aviso> Confere_Documento_Repetido_Ao_Sair(const RegistroCliente& r)
{
    if (!r.codigo.isEmpty() || config("Geral-Aceitar_Duplicidade") == QLatin1String("S")
        || Somente_Digitos(r.cgcCpf).isEmpty() || !Documento_Cliente_Existe(r.cgcCpf))
        return std::nullopt;
    const QString fim = QStringLiteral(u" já cadastrado. Não pode ser duplicado. Para cancelar este cadastro, delete "
                                       u"(limpe) completamente o CNPJ/CPF digitado e clique no botão Cancelar");
    if (r.pessoa == QLatin1String("J"))
        return Aviso { QStringLiteral("CNPJ") + fim, QStringLiteral("CNPJ CLIENTE"), 3, QStringLiteral("C_CPF_CGC") };
    return Aviso { QStringLiteral("CPF") + fim, QStringLiteral("CPF CLIENTE"), 3, QStringLiteral("C_CPF_CGC") };
}

// Spaces alone do not make a name, because the test is on the trimmed text.
std::optional<Aviso> Confere_Nome_Cliente(const RegistroCliente& r)
{
    if (!t(r.nome).isEmpty())
        return std::nullopt;
    return Aviso { QStringLiteral("Preencha corretamente o nome"), QStringLiteral("ERRO NOME CLIENTE"), 3,
        QStringLiteral("C_Nome") };
}

// Blank and unknown groups get different messages.
std::optional<Aviso> Confere_Grupo_Cliente(const RegistroCliente& r)
{
    const QString titulo = QStringLiteral("ERRO GRUPO CLIENTE");
    if (t(r.codigoGrupo).isEmpty())
        return Aviso { QStringLiteral(u"O campo grupo não poder ser vazio."), titulo, 3, QStringLiteral("C_Grupo") };
    bool numero = false;
    const qint64 grupo = t(r.codigoGrupo).toLongLong(&numero);
    // The short circuit keeps text such as "12a" from reaching the query: its conversion fails and
    // it is reported like a number missing from GR_CLI.
    if (!numero
        || Consulta_Valor_SQL(QStringLiteral("select CODIGO from GR_CLI where CODIGO = ?"), { grupo })
               .toString()
               .isEmpty())
        return Aviso { QStringLiteral(u"O código do grupo não foi encontrado na tabela de grupos. Informe um grupo "
                                      u"válido."),
            titulo, 3, QStringLiteral("C_Grupo") };
    return std::nullopt;
}

// Compares the seven pairs trimmed but case-sensitively. Two blank addresses count as equal.
bool Endereco_Entrega_Igual(const RegistroCliente& r)
{
    return t(r.entrEndereco) == t(r.endereco) && t(r.entrNumero) == t(r.numero)
        && t(r.entrComplemento) == t(r.complemento) && t(r.entrBairro) == t(r.bairro) && t(r.entrCidade) == t(r.cidade)
        && t(r.entrUf) == t(r.estado) && t(r.entrCep) == t(r.cep);
}

// Afterwards Endereco_Entrega_Igual holds. It changes the record only; storing it is left to
// Grava_Cliente.
void Copia_Endereco_Entrega(RegistroCliente& r)
{
    r.entrEndereco = r.endereco;
    r.entrNumero = r.numero;
    r.entrComplemento = r.complemento;
    r.entrBairro = r.bairro;
    r.entrCidade = r.cidade;
    r.entrUf = r.estado;
    r.entrCep = r.cep;
}

// On by default: only an explicit "N" turns it off.
bool Agilizar_Cadastro_Como_Delivery()
{
    return config("PEDIDO-AGILIZAR_CAD_CLI_COMO_DELIVERY") != QLatin1String("N");
}

// Inserts when the code is blank and updates otherwise. The client, complement, discounts and
// audit line go in one unit of work; QUEM_CADASTROU is then written in a second one. On success
// r.codigo holds the client's key.
void Grava_Cliente(RegistroCliente& r)
{
    const QString codigoAntes = r.codigo;
    const bool novo = t(r.codigo).isEmpty();
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("GRAVAR CLIENTE"));
        const QList<std::pair<QString, QVariant>> colunas = colunasGravadas(r);
        if (novo) {
            QStringList nomes;
            QVariantList valores;
            for (const auto& [coluna, valor] : colunas) {
                nomes << coluna;
                valores << valor;
            }
            // Columns set only at insertion. Names and values are matched by position, so a column
            // added here needs its value at the same place in the list below.
            nomes << QStringLiteral("FILIAL") << QStringLiteral("PESSOA") << QStringLiteral("QUEM_CADASTROU")
                  << QStringLiteral("CHEQ_SEM_FUNDOS") << QStringLiteral("ETIQUETA_AUTOMATICA");
            // A client without a kind is stored as "F". The two optional fields become empty text
            // when unset, since a new row has no earlier value to keep.
            valores << sessao().iCodigoFilial << (r.pessoa.isEmpty() ? QStringLiteral("F") : r.pessoa)
                    << sessao().iCodigoUsuario << r.cheqSemFundos.value_or(QString())
                    << r.etiquetaAutomatica.value_or(QString());
            const qint64 codigo
                = Insere_Com_Chave_Nova(kTabelaClientes, QStringLiteral("CODIGO_CLIENTE"), nomes, valores, unidade);
            // Set before the side tables are written, because gravaComplemento and gravaDescontos
            // find their client through this code.
            r.codigo = QString::number(codigo);
        } else {
            // One statement per column, all in the same unit of work, so they take effect together
            // at the commit.
            const Condicao condicao = doCliente(r.codigo);
            for (const auto& [coluna, valor] : colunas)
                AlteraRegistro(kTabelaClientes, coluna, valor, condicao, unidade);
            // An unset optional means "not informed": the stored value is left as it is instead of
            // being blanked.
            if (r.cheqSemFundos)
                AlteraRegistro(kTabelaClientes, QStringLiteral("CHEQ_SEM_FUNDOS"), *r.cheqSemFundos, condicao, unidade);
            if (r.etiquetaAutomatica)
                AlteraRegistro(
                    kTabelaClientes, QStringLiteral("ETIQUETA_AUTOMATICA"), *r.etiquetaAutomatica, condicao, unidade);
        }
        gravaComplemento(r.codigo, r.informComple, unidade);
        gravaDescontos(r, unidade);
        // Written inside the unit, so the trail records only saves that were committed. A new
        // client Maria with key 12 gives "INCLUIU CLIENTE / Maria - 12".
        Auditoria_Sistema(novo ? QStringLiteral("I") : QStringLiteral("A"),
            (novo ? QStringLiteral("INCLUIU CLIENTE / ") : QStringLiteral("ALTEROU CLIENTE / ")) + t(r.nome)
                + QStringLiteral(" - ") + r.codigo,
            unidade);
        unidade.commit();
    } catch (...) {
        // Without this, a failed insertion would leave the record with a key that was never
        // committed, and the next attempt would take the update path and find no row.
        r.codigo = codigoAntes;
        throw;
    }
    // The client is already committed at this point. A failure here therefore does not undo the
    // save or reset r.codigo, and it is raised as ErroQuemCadastrou so that the caller can tell it
    // from a save that failed.
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("GRAVAR CLIENTE - QUEM CADASTROU"));
        AlteraRegistro(
            kTabelaClientes, QStringLiteral("QUEM_CADASTROU"), sessao().iCodigoUsuario, doCliente(r.codigo), unidade);
        unidade.commit();
    } catch (const std::exception& erro) {
        throw ErroQuemCadastrou(erro.what());
    }
}

// Returns a reference to one string shared by the whole program, so what a caller assigns stays
// there until it is assigned again.
QString& Codigo_Cliente_Retorno()
{
    static QString codigo;
    return codigo;
}

// A comparison of text, not of numbers: " 1 " matches, "01" does not.
bool Cliente_Padrao(const QString& codigo)
{
    return t(codigo) == QLatin1String("1");
}

// Removes the dependent rows first and the client last, so none of them is left pointing to a
// client already gone. It does not commit; that belongs to whoever opened the transaction.
void Exclui_Cliente_Na_Transacao(const QString& codigo, TDescTransacao& transacao)
{
    ExcluiRegistro(QStringLiteral("DESCONTOS_GR_PR"), doCliente(codigo), transacao);
    // The complement is the client's own text, kept by its key: it goes with him (every save writes one).
    ExcluiRegistro(QStringLiteral("CLI_COMPLE"), doCliente(codigo), transacao);
    ExcluiRegistro(kTabelaClientes, doCliente(codigo), transacao);
}

// A code that is not a number, such as the blank one of an unsaved client, gives no notice and no
// query. RDB$DATABASE has a single row in Firebird, so the select returns a row exactly when at
// least one EXISTS holds: one returned cheque is enough to refuse the deletion.
std::optional<Aviso> Verifica_Exclusao_Cliente(const QString& codigo)
{
    bool numero = false;
    const qlonglong chave = codigo.trimmed().toLongLong(&numero);
    if (!numero)
        return std::nullopt;
    // Every table whose rows the database keeps tied to their client.
    const bool movimentado
        = Executa_Select(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE "
                                        "EXISTS (SELECT 1 FROM VEN_BASIC WHERE CODIGO_CLIENTE = ?) "
                                        "OR EXISTS (SELECT 1 FROM DUP_REC WHERE CODIGO_CLIENTE = ?) "
                                        "OR EXISTS (SELECT 1 FROM CHEQ_PRE WHERE CODIGO_CLIENTE = ?) "
                                        "OR EXISTS (SELECT 1 FROM CHEQ_DEV WHERE CODIGO_CLIENTE = ?)"),
            { chave, chave, chave, chave })
              .next();
    if (!movimentado)
        return std::nullopt;
    return Aviso { QStringLiteral("Não é possível excluir o cliente, pois já existem vendas, contas a receber ou "
                                  "cheques para o mesmo.|Para que ele não seja mais usado, bloqueie o seu cadastro."),
        QStringLiteral("EXCLUSÃO DE CLIENTE"), 0, {} }; // a warning
}

// Deletes without asking: Verifica_Exclusao_Cliente must have been consulted before. The audit
// line takes the name from the record, as the row is already deleted in this unit.
void Exclui_Cliente(const RegistroCliente& r)
{
    UnidadeDeTrabalho unidade(QStringLiteral("EXCLUIR CLIENTE"));
    Exclui_Cliente_Na_Transacao(r.codigo, unidade);
    Auditoria_Sistema(QStringLiteral("E"),
        QStringLiteral("EXCLUIU CLIENTE / ") + t(r.nome) + QStringLiteral(" - ") + r.codigo, unidade);
    unidade.commit();
}

// Reads the status from the table and not from r.desativado, which may be out of date if the
// client was changed after being loaded. A status that is neither "N" nor "S" allows both actions.
std::optional<Aviso> Situacao_Aprovacao(const RegistroCliente& r, bool aprovar)
{
    const QString situacao
        = MostraCampo_Txt(kTabelaClientes, QStringLiteral("CODIGO_CLIENTE"), r.codigo, QStringLiteral("DESATIVADO"));
    if (aprovar && situacao == QLatin1String("N"))
        return Aviso { QStringLiteral(u"O cliente já foi aprovado."), QStringLiteral("CLIENTE APROVADO"), 0, {} };
    if (!aprovar && situacao == QLatin1String("S"))
        return Aviso { QStringLiteral(u"O cliente já foi bloqueado."), QStringLiteral("BLOQUEAR CLIENTE"), 0, {} };
    return std::nullopt;
}

// Approver and blocker exclude each other: naming one resets the other to 0. Blocking with
// authoriser 7 stores DESATIVADO "S", QUEM_APROVOU_CAD 0 and QUEM_BLOQUEOU_CAD 7.
// Situacao_Aprovacao is not called here.
void Aprova_Bloqueia_Cliente(const QString& codigo, bool aprovar, int autorizador)
{
    UnidadeDeTrabalho unidade(aprovar ? QStringLiteral("APROVAR CLIENTE") : QStringLiteral("BLOQUEAR CLIENTE"));
    const Condicao condicao = doCliente(codigo);
    AlteraRegistro(kTabelaClientes, QStringLiteral("DESATIVADO"), aprovar ? QStringLiteral("N") : QStringLiteral("S"),
        condicao, unidade);
    AlteraRegistro(kTabelaClientes, QStringLiteral("QUEM_APROVOU_CAD"), aprovar ? autorizador : 0, condicao, unidade);
    AlteraRegistro(kTabelaClientes, QStringLiteral("QUEM_BLOQUEOU_CAD"), aprovar ? 0 : autorizador, condicao, unidade);
    unidade.commit();
}

// Changes the kind and the document together, since a CPF does not fit a company nor a CNPJ a
// person, and blanks the contact name and OBS. The record passed in is not altered and must still
// hold the old kind: "F" to "J" for client 12, Maria, is audited as "ALTEROU NATUREZA CLIENTE DE
// PF PARA PJ, CLI: 12-Maria".
void Muda_Pessoa_Cliente(const RegistroCliente& r, const QString& novoTipo, const QString& documento)
{
    UnidadeDeTrabalho unidade(QStringLiteral("ALTERAR NATUREZA PJ OU PF"));
    const Condicao condicao = doCliente(r.codigo);
    AlteraRegistro(kTabelaClientes, QStringLiteral("PESSOA"), novoTipo, condicao, unidade);
    AlteraRegistro(kTabelaClientes, QStringLiteral("CGC_CPF"), t(documento), condicao, unidade);
    AlteraRegistro(kTabelaClientes, QStringLiteral("NOME_CONTATO"), QString(), condicao, unidade);
    AlteraRegistro(kTabelaClientes, QStringLiteral("OBS"), QString(), condicao, unidade);
    Auditoria_Sistema(QStringLiteral("I"),
        QStringLiteral("ALTEROU NATUREZA CLIENTE DE P") + r.pessoa + QStringLiteral(" PARA P") + novoTipo
            + QStringLiteral(", CLI: ") + r.codigo + QLatin1Char('-') + t(r.nome),
        unidade);
    unidade.commit();
}

} // namespace pellurix
