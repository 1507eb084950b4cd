/*
 * Turns rows of the client, municipality and employee tables into the plain structures the screen
 * copies into its fields, and holds the small CPF/CNPJ rules that go with them. Nothing is kept
 * between calls: each look-up runs its own query and gives an empty optional when no row answers.
 * A client is read as stored, apart from trimming and cutting to length; the masks are applied
 * separately by Formata_Tomador. Only the two routines for the professional show messages; the
 * others leave it to the caller to react.
 */
#include "nfse/tela/TomadorNFSe.h"

#include "shared/data/SqlGenerico.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/RotinasSistema.h"
#include "shared/texto/Texto.h"

#include <QSqlRecord>

namespace pellurix::nfse {

namespace {

// Finds the column by name because the client query selects CL.*, where positions depend on the
// table's layout.
QString campoTomador(const QSqlQuery& q, const char* nome)
{
    return textoDoCampo(q, q.record().indexOf(QString::fromLatin1(nome))).trimmed();
}

} // namespace

// Complement, telephone, e-mail and municipal registration stay empty. The CPF is eleven zeros
// under its mask, so CPF_CNPJ_Zerado recognises this taker.
TomadorTelaNFSe Tomador_Nao_Informado(const MunicipioEmpresa& empresa)
{
    TomadorTelaNFSe t;
    t.codigo = QStringLiteral("1");
    t.nome = kNomeTomadorNaoInformado;
    t.cpfCnpj = kCpfCnpjNaoInformado;
    t.codigoCidade = empresa.codigo;
    t.cidade = empresa.nome;
    t.uf = empresa.uf;
    t.cep = empresa.cep;
    t.numero = QStringLiteral("S/N");
    t.endereco = QStringLiteral("NÃO INFORMADO");
    t.bairro = QStringLiteral("NÃO INFORMADO");
    return t;
}

std::optional<ClienteTomador> Le_Cliente_Tomador(int codigo)
{
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT CL.* FROM CLIENTES CL WHERE CL.CODIGO_CLIENTE = ?"), { codigo });
    if (!q.next())
        return std::nullopt;
    ClienteTomador c;
    TomadorTelaNFSe& t = c.tomador;
    t.codigo = QString::number(codigo);
    t.nome = campoTomador(q, "NOME");
    t.cpfCnpj = campoTomador(q, "CGC_CPF");
    t.endereco = campoTomador(q, "ENDERECO");
    t.codigoCidade = campoTomador(q, "CODIGO_CIDADE");
    t.cidade = campoTomador(q, "CIDADE");
    t.uf = campoTomador(q, "ESTADO");
    // Trimming comes before the cut, so leading blanks in the register don't use up any of the 60
    // characters.
    t.bairro = campoTomador(q, "BAIRRO").left(60);
    t.numero = campoTomador(q, "NUMERO").left(60);
    t.complemento = campoTomador(q, "COMPLEMENTO").left(60);
    t.cep = campoTomador(q, "CEP");
    t.fone = campoTomador(q, "FONE1").left(20);
    t.email = campoTomador(q, "EMAIL1").left(80);
    t.inscricaoMunicipal = Somente_Digitos(campoTomador(q, "INSC_EST_RG"));
    // Only an upper-case "S" turns the withholding on; any other content leaves it off.
    c.issRetido = campoTomador(q, "ISS_RETIDO") == QLatin1String("S");
    return c;
}

// When several clients share the document, the lowest code wins, so the answer is the same on each
// call. The comparison is on text: a masked number doesn't find one stored as bare digits.
std::optional<ClientePorDocumento> Cliente_Por_CPF_CNPJ(const QString& cpfCnpj)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT FIRST 1 CODIGO_CLIENTE, NOME FROM CLIENTES WHERE CGC_CPF = ? ORDER BY CODIGO_CLIENTE"),
        { cpfCnpj });
    if (!q.next())
        return std::nullopt;
    return ClientePorDocumento { q.value(0).toInt(), textoDoCampo(q, 1).trimmed() };
}

bool Historico_ISS_Retido(const QString& cpfCnpj)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT FIRST 1 ISS_RETIDO_T1C13 FROM VEN_NFS_T1 "
                                             "WHERE TOMAD_CPF_CNPJ_T1C30 = ? AND STATUS_T1C44 = 'A'"),
               { cpfCnpj })
               .toString()
               .trimmed()
        == QLatin1String("S");
}

bool CPF_CNPJ_Zerado(const QString& cpfCnpj)
{
    const QString digitos = Somente_Digitos(cpfCnpj);
    // The length test also keeps an empty text out: with no digits, both counts would be 0 and
    // therefore equal.
    return (digitos.size() == 11 || digitos.size() == 14) && digitos.count(QLatin1Char('0')) == digitos.size();
}

bool E_Pessoa_Juridica(const QString& cpfCnpj)
{
    const QString digitos = Somente_Digitos(cpfCnpj);
    return digitos.size() == 14 && !CPF_CNPJ_Zerado(digitos);
}

// Each mask is built from the digits alone, so a field that is already formatted can go through
// again. Empty fields are skipped and stay empty.
void Formata_Tomador(TomadorTelaNFSe& t)
{
    if (!t.cep.trimmed().isEmpty())
        t.cep = Mascara_CEP(Somente_Digitos(t.cep));
    if (!t.cpfCnpj.isEmpty())
        t.cpfCnpj = Mascara_CNPJ_CPF(Somente_Digitos(t.cpfCnpj));
    if (!t.fone.isEmpty())
        t.fone = Formata_Telefone(Somente_Digitos(t.fone));
}

std::optional<MunicipioTomador> Municipio_Do_Codigo(const QString& codigo)
{
    bool ok = false;
    const int numero = codigo.trimmed().toInt(&ok);
    // Empty or non-numeric text ends here, before any query.
    if (!ok)
        return std::nullopt;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NOME_MUNICIPIO, NOME_UF FROM CIDADE WHERE CODIGO_MUNICIPIO_NFE = ?"), { numero });
    if (!q.next())
        return std::nullopt;
    // The table holds the state by name, while the taker's field takes its abbreviation.
    return MunicipioTomador { textoDoCampo(q, 0).trimmed(), Sigla_UF_Do_Estado(textoDoCampo(q, 1).trimmed()) };
}

std::optional<QString> Nome_Profissional(const QString& codigo)
{
    bool ok = false;
    const int numero = codigo.trimmed().toInt(&ok);
    // A code that is no number still runs the query, with -1 in its place, but `ok` is tested
    // again before a row is accepted. Both a mistyped code and an unknown one therefore reach the
    // same warning.
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NOME FROM FUNCIONA WHERE CODIGO = ? AND TECNICO = 'S'"), { ok ? numero : -1 });
    if (ok && q.next())
        return textoDoCampo(q, 0).trimmed();
    ExibeMsg(QStringLiteral("Técnico/Profissional não encontrado."), QStringLiteral("CÓD. FUNCIONÁRIO"), MsgAviso);
    return std::nullopt;
}

// True means there is no objection, not that the professional exists: outside beauty-salon mode,
// or with a code that is no number, nothing is looked up.
bool Verifica_Profissional_Parceiro(const QString& codigo, bool salaoBeleza)
{
    bool ok = false;
    const int numero = codigo.trimmed().toInt(&ok);
    if (!ok || !salaoBeleza)
        return true;
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT PARCEIRO, IM, CNPJ_MEI FROM FUNCIONA WHERE CODIGO = ?"), { numero });
    // An unknown employee or one who isn't a partner has no further requirements.
    if (!q.next() || textoDoCampo(q, 0).trimmed() != QLatin1String("S"))
        return true;
    if (textoDoCampo(q, 1).trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("O Profissional-Parceiro selecionado está sem a Inscrição Municipal cadastrada no "
                                "sistema.|Informe a Inscrição Municipal no Cadastro de Funcionários para prosseguir "
                                "com a emissão."),
            QStringLiteral("Profissional-Parceiro sem IM"), MsgErro);
        return false;
    }
    // Punctuation is dropped before counting, so a masked number passes. Only the length is
    // tested, not the check digits.
    if (Somente_Digitos(textoDoCampo(q, 2)).size() != 14) {
        ExibeMsg(QStringLiteral("O Profissional-Parceiro selecionado está sem o CNPJ MEI cadastrado no sistema.|"
                                "Informe o CNPJ MEI no Cadastro de Funcionários para prosseguir com a emissão."),
            QStringLiteral("Profissional-Parceiro sem CNPJ"), MsgErro);
        return false;
    }
    return true;
}

} // namespace pellurix::nfse
