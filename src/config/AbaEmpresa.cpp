/*
 * Declares the company's own data, the sender e-mail account and a few hidden fields, each group
 * as a list of CampoConfig records. Most company texts are built by campo, which fixes the tab and
 * adds maiusculo; the postal code has its own reader, lerCep. The three lists are separate because
 * they are not collected together: Campos_Conta_Email is appended by Campos_Aba_Geral, although
 * its fields name the tab "Empresa".
 */
#include "config/DeclaracaoCampos.h"

namespace pellurix {

namespace {
using namespace declaracao;

constexpr const char* kAbaAbaEmpresa = "Empresa";
constexpr const char* kGrupoEmail = "Configuração de Emails da sua empresa";

CampoConfig campo(const char* chave, const char* controle, const char* legenda, int limite)
{
    // Fields whose text must not go through maiusculo call texto() directly, as the CEP, the CNPJ
    // and the e-mail account do.
    return maiusculo(texto(chave, controle, legenda, kAbaAbaEmpresa, limite));
}

// A CEP without digits (the blank mask "     -   " of older installations) shows as an empty field: a
// field already holding its nine characters would take no typed digit.
QString lerCep(const QString& armazenado, const CampoConfig&)
{
    // One digit anywhere is enough to keep the whole text, trimmed but otherwise unchanged: "
    // 01310-100" gives "01310-100". An empty text never enters the loop and also ends as an empty
    // field.
    for (const QChar c : armazenado)
        if (c.isDigit())
            return armazenado.trimmed();
    return {};
}
} // namespace

QList<CampoConfig> Campos_Aba_Empresa()
{
    // Read the caption and not the key to learn what a field holds: Empresa-Fax is captioned "Inf.
    // Cpl. Cabeçalho NF:". The CEP limit of 9 fits five digits, the hyphen and three digits.
    return {
        campo("Empresa-Nome", "C_NomeEmp", "Nome", 50),
        campo("Empresa-Nome_fantasia", "C_NomeFant", "Nome fantasia", 50),
        campo("Empresa-Endereco", "C_Endereco", "Endereço", 50),
        campo("Empresa-Numero", "C_Numero", "Numero", 5),
        campo("Empresa-Cidade", "C_Cidade", "Cidade", 40),
        campo("Empresa-Uf", "C_UF", "Estado", 2),
        campo("Empresa-Bairro", "C_Bairro", "Bairro", 30),
        com(texto("Empresa-Cep", "C_CEP", "CEP", kAbaAbaEmpresa, 9), lerCep),
        texto("Empresa-Cgc", "C_CGC", "CNPJ", kAbaAbaEmpresa),
        campo("Empresa-Telefone1", "C_Fone1", "Telefone 1", 15),
        campo("Empresa-Telefone2", "C_Fone2", "Telefone 2", 15),
        campo("Empresa-Fax", "C_Fax", "Inf. Cpl. Cabeçalho NF:", 15),
        campo("Empresa-insc_Estadual", "C_IncEst", "Insc. estadual", 14),
        campo("EMPRESA-INSC_MUNICIPAL", "C_IncMunicip", "Insc. Municipal", 14),
        campo("Empresa-Ob1", "C_Ob1", "Obs. 1", 30),
        campo("Empresa-Ob2", "C_Ob2", "Obs. 2", 30),
        campo("Empresa-Contato", "C_Contato", "Contato", 30),
        campo("Empresa-Complemento", "C_Complemento", "Complemento:", 40),
        campo("Empresa-Cidade-Codigo", "C_CidadeCodigo", "Codigo Cidade:", 40),
        marca("Empresa-Industria", "cbIndustria", "Indústria", kAbaAbaEmpresa),
        marca("Empresa-IPIVenda", "cbPermitirIPI", "Permitir IPI na NF de Venda (Somente para Indústria)", kAbaAbaEmpresa),
    };
}

// Sender account 1: shown on the tab "Empresa", written by the block "Geral".
QList<CampoConfig> Campos_Conta_Email()
{
    // Built apart from the others because its control type has to be changed after texto()
    // returns. Without Controle::Segredo the password would be declared as an ordinary text field.
    CampoConfig senha = texto(
        "Geral-EmailSMTP_SenhaConta", "C_SenhaContaSMPT", "Senha STMP da conta de origem", kAbaAbaEmpresa, 137, kGrupoEmail);
    senha.tipo = Controle::Segredo;
    // The port's default is "25", whereas the 587 in its caption is only an example for the user.
    return {
        texto("Geral-EmailEmpresa", "C_EmailEmpresa", "Conta de Email Origem para exibição", kAbaAbaEmpresa, 137, kGrupoEmail),
        texto("Geral-EmailNomeExibicao", "C_NomeExibicao", "Nome de exibição da sua empresa", kAbaAbaEmpresa, 137, kGrupoEmail),
        texto("Geral-EmailSMTP_DNS", "C_EndDNS", "Endereço SMTP (Host) da conta de origem", kAbaAbaEmpresa, 137, kGrupoEmail),
        texto("Geral-EmailSMTP_NomeConta", "C_NomeContaSMPT", "Nome de Usuário SMTP da conta de origem", kAbaAbaEmpresa, 137,
            kGrupoEmail),
        senha,
        com(texto("Geral-EmailSMTP_Porta", "C_PortaSMPT", "Porta SMTP da conta de origem (Ex: 587)", kAbaAbaEmpresa, 137,
                kGrupoEmail, "25"),
            Ler_Ou_Padrao),
    };
}

// The hidden tab "_": loaded and written back unchanged.
QList<CampoConfig> Campos_Aba_Oculta()
{
    constexpr const char* aba = "_";
    // Each entry goes through oculto, and a field added to this tab needs the same wrapping.
    // Dropping an entry would take its key out of the load and write-back described above.
    return {
        oculto(texto("FTP_ROI-Codigo_convenio", "C_Codigo_conv", "Código do convênio (01 .. 04)", aba)),
        oculto(texto("FTP_ROI-Codigo_modelo_nf", "C_Modelo_nfs", "Código do modelo da nota fiscal", aba)),
        oculto(texto("FTP_ROI-Serie_nf", "C_Serie_nf", "Série da nota fiscal", aba)),
        oculto(texto("FTP_ROI-Sub_serie_nf", "C_Sub_serie", "Sub-série da nota fiscal", aba)),
        oculto(marca("FTP_ROI-Gerar_arquivo_ROI", "C_Ger_file_ROI",
            "Gerar arquivo TOI depois que a nota fiscal for impressa", aba)),
    };
}

} // namespace pellurix
