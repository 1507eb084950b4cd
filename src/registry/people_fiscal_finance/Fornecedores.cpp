/*
 * Describes the supplier and carrier registers, with their fields, texts and validation, and turns
 * a CNPJ look-up answer into values for their form controls. Each definition carries a validation
 * function that returns the first notice it finds, or nothing when the record may be saved. Both
 * use the same CPF/CNPJ check, but the supplier's rules bend to configuration settings while the
 * carrier's are fixed. The mapping functions write nothing; they only cut the answer to size for
 * the controls.
 */
#include "registry/people_fiscal_finance/Fornecedores.h"

#include "shared/cadastro/CampoDeclarado.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/fiscal/CidadesCnae.h"

namespace pellurix {

namespace {
using cadastro::campo;

// Only an exact "N" makes the field mandatory; any other content leaves it optional.
bool chaveNao(const char* chave)
{
    return Le_Config(QStringLiteral("TXT"), QString::fromLatin1(chave)) == QLatin1String("N");
}
} // namespace

// Punctuation is dropped first, then the number of digits picks the rule: "123.456.789-09" has 11
// and is tested as a CPF, 14 digits are tested as a CNPJ, and any other length is refused. Empty
// text is refused too, so callers that allow an empty document must test for it beforehand.
std::optional<Aviso> Aviso_CPF_CNPJ(const QString& texto, const QString& titulo, const QString& foco)
{
    const QString d = Somente_Digitos(texto);
    if ((d.size() == 11 && cpfValido(d)) || (d.size() == 14 && cnpjValido(d)))
        return std::nullopt;
    return Aviso { QStringLiteral("CPF/CNPJ inválido: ") + texto, titulo, 3, foco };
}

// The stored text is compared as it is, so the number must arrive in the same punctuation as in
// the table; the supplier validation formats it first. A blank code becomes 0, and a supplier's
// own code keeps its row from counting as a duplicate of itself.
bool CPF_CNPJ_Fornecedor_Duplicado(const QString& cpfCnpj, const QString& codigo)
{
    return !Consulta_Valor_SQL(QStringLiteral("select first 1 CODIGO from FORNECE where CGC_CPF = ? and CODIGO <> ?"),
        { cpfCnpj, codigo.trimmed().isEmpty() ? qint64(0) : codigo.trimmed().toLongLong() })
                .toString()
                .isEmpty();
}

QString Nome_Municipio_IBGE(const QString& codigo)
{
    // value(1) gives an empty text, not an out-of-range access, when the search returns no second
    // element.
    return Busca_Cidade_Pelo_Codigo(codigo).value(1);
}

// The validation below reads the record by column name, such as CGC_CPF, but its notices point to
// control names, such as C_CGC_CPF. A renamed field has to be changed in both places.
DefinicaoCadastro Cadastro_Fornece()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_Fornece");
    d.formulario = QStringLiteral("F_Fornece");
    d.titulo = QStringLiteral("Cadastro de fornecedores (F_Fornece)");
    d.tabela = QStringLiteral("FORNECE");
    d.colunaChave = QStringLiteral("CODIGO");
    d.chave = campo("CODIGO", "C_Cod", "Código", TipoCampo::Inteiro, 7);
    const auto M = TipoCampo::Maiusculo;
    const auto T = TipoCampo::Texto;
    CampoCadastro cidade = campo("CIDADE", "C_Cidade", "Cidade", M, 40);
    d.campos = { campo("NOME", "C_Nome", "Razão Social", M, 50),
        campo("FANTASIA", "C_Fantasia", "Nome fantasia", M, 50), campo("ENDERECO", "C_Endereco", "Endereço", M, 50),
        campo("BAIRRO", "C_Bairro", "Bairro", M, 30), cidade, campo("TELEFONE1", "C_Fone1", "Telefone 1", T, 14),
        campo("TELEFONE2", "C_Fone2", "Telefone 2", T, 14), campo("FAX", "C_Fax", "Fax", T, 14),
        campo("CGC_CPF", "C_CGC_CPF", "CPF / CNPJ", M, 18),
        campo("INSC_ESTADUAL_RG", "C_Inc_Est", "Insc. Estadual", M, 25),
        campo("CONTATO", "C_Contato", "Contato", M, 40), campo("ATIVIDADE", "C_Atividade", "Ramo/Atividade", M, 40),
        campo("ESTADO", "C_UF", "UF", M, 2), campo("CEP", "C_CEP", "CEP", M, 9),
        campo("EMAIL1", "C_Email1", "E-mail 1", T, 50), campo("EMAIL2", "C_Email2", "E-mail 2", T, 50),
        campo("CODIGO_CIDADE", "C_CodigoCidade", "Código Cidade (IBGE)", M, 25),
        campo("OBS1", "C_OBS1", "Obs 1", M, 80), campo("OBS2", "C_OBS2", "Obs 2", M, 80) };
    d.colunaNome = QStringLiteral("NOME");
    d.chavePadrao = QStringLiteral("1");
    d.prefixoDireitos = QStringLiteral("FOR");
    d.consulta = QStringLiteral("TF_Cons_Fornece");
    d.prefixoConsulta = QStringLiteral("TabForneceCons");
    d.entidadeAuditoria = QStringLiteral("FORNECEDOR");
    d.textos = { QStringLiteral("O fornecedor de código \"1\" é default (padrão) do sistema e não pode ser excluido / "
                                "alterado"),
        {}, QStringLiteral("O nome do fornecedor deve ser informado.||Digite um nome."), QStringLiteral("ERRO NOME"),
        QStringLiteral("ERRO AO GRAVAR FORNECEDOR"), QStringLiteral("Deseja realmente excluir o fornecedor "),
        QStringLiteral("EXCLUIR FORNECEDOR"), QStringLiteral("ERRO AO EXCLUIR FORNECEDOR") };
    // The order of the checks decides which message the user sees: name, document, then state
    // registration.
    d.validarDepoisDoNome = [](const RegistroCadastro& r, bool inserindo) -> std::optional<Aviso> {
        // NOME is declared as an upper-case field, so the comparison uses upper case as well.
        const QString nome = r.value(QStringLiteral("NOME")).toUpper();
        const QString codigo = r.value(QStringLiteral("CODIGO")).trimmed();
        // When supplier 7 is edited, its own row is left out of the search. On insertion the code
        // compared is 0, so a row that already holds the typed code still counts as a duplicate
        // name.
        if (!Consulta_Valor_SQL(QStringLiteral("select first 1 CODIGO from FORNECE where NOME = ? and CODIGO <> ?"),
                { nome, inserindo || codigo.isEmpty() ? qint64(0) : codigo.toLongLong() })
                 .toString()
                 .isEmpty())
            return Aviso { QStringLiteral("[NOME]||O nome do fornecedor foi duplicado,|já existe um nome igual a este. "
                                          "|Se necessário acrescente um ponto no final do nome para diferenciar. "
                                          "|(Erro-201404261118)"),
                QStringLiteral("ERRO NOME"), 3, QStringLiteral("C_Nome") };
        const QString documento = r.value(QStringLiteral("CGC_CPF"));
        // Judged by digits, so a document field holding nothing but mask punctuation counts as
        // empty.
        if (Somente_Digitos(documento).isEmpty()) {
            if (chaveNao("Geral-AceitarCadFor_Sem_CPF_CNPJ"))
                return Aviso { QStringLiteral("O CPF / CNPJ do fornecedor deve ser informado."),
                    QStringLiteral("ERRO CPF / CNPJ"), 3, QStringLiteral("C_CGC_CPF") };
        } else {
            // A document that was typed must be valid even where the setting makes it optional.
            // The duplicate test after it applies to insertions only, and the value "S" in
            // Geral-Doc_double_for turns it off.
            if (auto aviso = Aviso_CPF_CNPJ(documento, QStringLiteral("ERRO CPF / CNPJ"), QStringLiteral("C_CGC_CPF")))
                return aviso;
            // A new supplier's document was checked when its field was left; F12 may skip that, so again here.
            if (inserindo
                && Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-Doc_double_for")) != QLatin1String("S")
                && CPF_CNPJ_Fornecedor_Duplicado(Formata_CPF_CNPJ(documento), codigo))
                return Aviso { QStringLiteral("[") + documento
                        + QStringLiteral("]||O número do CPF / CNPJ foi duplicado,|já existe um número igual a este."),
                    QStringLiteral("ERRO NÚMERO"), 3, QStringLiteral("C_CGC_CPF") };
        }
        // Only presence is checked, with blanks counting as empty; the content of the registration
        // is not examined here.
        if (r.value(QStringLiteral("INSC_ESTADUAL_RG")).trimmed().isEmpty()
            && chaveNao("Geral-AceitarCadFor_Sem_RG_Insc"))
            return Aviso { QStringLiteral("A Inscrição Estadual do fornecedor deve ser informado."),
                QStringLiteral("ERRO INSC. ESTADUAL"), 3, QStringLiteral("C_Inc_Est") };
        return std::nullopt;
    };
    return d;
}

// Follows the same pattern as the supplier register, with control names of its own: the document
// is C_CGC here and the state is C_Estado, which the notices and the look-up mapping must match.
DefinicaoCadastro Cadastro_Transportadora()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_Transportadora");
    d.formulario = QStringLiteral("F_Transportadora");
    d.titulo = QStringLiteral("Cadastro de transportadoras (F_Transportadora)");
    d.tabela = QStringLiteral("TRANSP");
    d.colunaChave = QStringLiteral("CODIGO");
    d.chave = campo("CODIGO", "C_Codigo", "Código", TipoCampo::Inteiro, 7);
    const auto M = TipoCampo::Maiusculo;
    const auto T = TipoCampo::Texto;
    d.campos = { campo("NOME", "C_Nome", "Código/Razão Social", M, 50),
        campo("NOME_FANTASIA", "C_Nome_Fantasia", "Nome Fantasia", M, 50),
        campo("ENDERECO", "C_Endereco", "Endereço", M, 50), campo("MUNICIPIO", "C_Cidade", "Cidade", M, 40),
        campo("CGC_CPF", "C_CGC", "CPF/CNPJ:", M, 18), campo("INSC_ESTADUAL_RG", "C_Insc_Est", "Insc. Estadual", M, 25),
        campo("FONE1", "C_Telefone1", "Telefone 1", M, 14), campo("FONE2", "C_Telefone2", "Telefone 2", M, 14),
        campo("MOTORISTA", "C_Motorista", "Motorista", M, 40), campo("ESTADO", "C_Estado", "UF", M, 2),
        campo("PLACA", "C_Placa", "Número da placa", M, 8), campo("UF_PLACA", "C_UFPlaca", "UF da placa", M, 2),
        campo("EMAIL1", "C_Email1", "E-mail 1", T, 50), campo("EMAIL2", "C_Email2", "E-mail 2", T, 50),
        // The registration has 8 or 9 digits and invoices print it whole: the column's 20 characters.
        campo("RNTC", "C_RNTC", "RNTC", M, 20) };
    d.colunaNome = QStringLiteral("NOME");
    d.chavePadrao = QStringLiteral("1");
    d.prefixoDireitos = QStringLiteral("TRA");
    d.consulta = QStringLiteral("TF_Cons_Transportadora");
    d.prefixoConsulta = QStringLiteral("TabTranspCons");
    d.entidadeAuditoria = QStringLiteral("TRANSPORTADORA");
    d.textos
        = { QStringLiteral("A transportadora de código \"1\" é default (padrão) do sistema e não pode ser excluida "
                           "/ alterada"),
              {}, QStringLiteral("O nome da transportadora deve ser preenchido.|Digite um nome."),
              QStringLiteral("ERRO NOME DA TRANSP."), QStringLiteral("ERRO GRAVAR TRANSP."),
              QStringLiteral("Deseja realmente excluir a Transportadora "), QStringLiteral("EXCLUIR TRANSP."),
              QStringLiteral("ERRO EXCLUIR TRANSP.") };
    // Unlike the supplier's rules, these read no configuration and ignore whether the record is
    // new: the document is mandatory on every save, and neither name nor document is checked for
    // duplicates.
    d.validarDepoisDoNome = [](const RegistroCadastro& r, bool) -> std::optional<Aviso> {
        const QString documento = r.value(QStringLiteral("CGC_CPF"));
        const QString foco = QStringLiteral("C_CGC");
        if (Somente_Digitos(documento).isEmpty())
            return Aviso { QStringLiteral("Digite o CPF/CNPJ da transportadora."),
                QStringLiteral("ERRO CPF/CGC TRANSP."), 3, foco };
        if (auto aviso = Aviso_CPF_CNPJ(documento, QStringLiteral("ERRO CPF/CGC TRANSP."), foco))
            return aviso;
        // Applies to companies only; a CPF has 11 digits and skips it.
        if (Somente_Digitos(documento).size() == 14) {
            const QString ie = r.value(QStringLiteral("INSC_ESTADUAL_RG")).trimmed();
            const QString letras = Somente_Letras(ie).toUpper();
            // An empty registration or one without letters passes, and so does "isento" in any
            // case. Any other letters are refused, so "ISENTA" or "P-123" brings the notice.
            if (!letras.isEmpty() && letras != QLatin1String("ISENTO"))
                return Aviso { QStringLiteral("Inscrição Estadual Inválida. Se for Pessoa Jurídica e ISENTO, informe a "
                                              "palavra ISENTO."),
                    QStringLiteral("ERRO CNPJ DA TRANSP."), 2, QStringLiteral("C_Insc_Est") };
        }
        return std::nullopt;
    };
    return d;
}

// The keys are control names, not columns, because the result is meant for the form. The CNPJ
// itself is not among them.
RegistroCadastro Campos_CNPJ_Fornece(const TConsultaCNPJ& c)
{
    // Street and number are cut so that the joined address fits the field: 35 + 2 for the
    // separator + 13 = 50 characters. Cutting the parts instead of the whole keeps a long street
    // from pushing the number out. Postal code and telephones are reduced to digits before they
    // are cut, so punctuation takes up no room.
    return { { "C_Nome", c.razaoSocial.left(50) }, { "C_Fantasia", c.nomeFantasia.left(40) },
        { "C_Endereco", c.logradouro.left(35) + QStringLiteral(", ") + c.numero.left(13) },
        { "C_Bairro", c.bairro.left(30) }, { "C_Cidade", c.municipio.left(40) }, { "C_UF", c.uf.left(2) },
        { "C_CEP", Mascara_CEP(Somente_Digitos(c.cep).left(9)) }, { "C_CodigoCidade", c.codigoMunicipio.left(15) },
        { "C_Fone1", Somente_Digitos(c.fone1).left(14) }, { "C_Fone2", Somente_Digitos(c.fone2).left(14) },
        { "C_Email1", c.email.left(50) } };
}

// Differs from the supplier's mapping in its control names and in the telephones, which keep their
// punctuation and are only cut to 14 characters.
RegistroCadastro Campos_CNPJ_Transportadora(const TConsultaCNPJ& c)
{
    // The carrier register has no field for the district, so it goes into the address: 28 + 1 + 5
    // + 1 + 15 = 50 characters, the size of ENDERECO. A part missing from the answer leaves its
    // comma in place.
    return { { "C_Nome", c.razaoSocial.left(50) }, { "C_Nome_Fantasia", c.nomeFantasia.left(50) },
        { "C_Endereco",
            c.logradouro.left(28) + QLatin1Char(',') + c.numero.left(5) + QLatin1Char(',') + c.bairro.left(15) },
        { "C_Cidade", c.municipio.left(40) }, { "C_Estado", c.uf.left(2) }, { "C_Telefone1", c.fone1.left(14) },
        { "C_Telefone2", c.fone2.left(14) }, { "C_Email1", c.email.left(50) } };
}

} // namespace pellurix
