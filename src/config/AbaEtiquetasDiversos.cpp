/*
 * Declares the fields for labels, products, scale bar codes, FTP and Sintegra, and adjusts or
 * checks the screen values of some of them. The Campos_ functions only build lists; the functions
 * at the end work on a ValoresTela and find their fields by control name, so a control renamed in
 * a list must be renamed there too. Ajusta_Carga_Abas_Formularios fills a blank FTP link,
 * Ajusta_FTP_Antes_Gravar fills a blank user and password, and Verifica_Balanca refuses a scale
 * set up for weight and value at once.
 */
#include "config/AbasFormularios.h"
#include "config/DeclaracaoCampos.h"
#include "shared/config/Configuracao.h"
#include "shared/numeros/Numeros.h"

namespace pellurix {

namespace {
using namespace declaracao;

constexpr const char* kEtiquetas = "Etiquetas";
constexpr const char* kPostais = " Etiquetas postais de Clientes";
constexpr const char* kDiversos = "Diversos / Produtos";
constexpr const char* kFtp = "FTP - Protocolo Transf. de Arquivos";
constexpr const char* kSintegra = "Sintegra";

// One printable item of the postal label. Each row yields five fields: three columns, one line and
// one print mark.
struct CampoPostal {
    // Last part of the key, before any column number: "Nome" gives "Etiquetas_Postais-C_Nome2" for
    // column 2.
    const char* sufixo;
    const char* controle; // C_<controle>_C, _L, _I; C_<controle>2_C, C_<controle>3_C
    // Names the item itself; posicaoPostal replaces it as the field's caption with "Coluna 1",
    // "Linha" and so on.
    const char* legenda;
};
const CampoPostal kPostal[] = { { "Nome", "Nome", "Nome" }, { "Endereco", "Endereco", "Endereço" },
    { "Bairro", "Bairro", "Bairro" }, { "Cidade", "Cidade", "Cidade" }, { "Estado", "Estado", "Estado" },
    { "CEP", "CEP", "CEP" } };

// A list stored as its position, read leniently: no whole number chooses the first entry.
QString lerInteiro(const QString& armazenado, const CampoConfig& campo)
{
    // The position counts from zero while some captions count from one: a stored "3" in
    // Campo_Consulta_Venda selects "04 - Pesquisa 2".
    const qint64 p = Converte_Texto_Inteiro(armazenado.trimmed());
    // The range check keeps the result a valid position. With five entries, "4" is kept, while "5"
    // and "-1" both become "0".
    return QString::number(p >= 0 && p < campo.itens.size() ? p : 0);
}

QString zeroSeVazio(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    // Blank and zero mean the same to Verifica_Balanca, so a cleared field is stored as an
    // explicit "0". Other text is only trimmed, not checked for digits.
    return mostrado.trimmed().isEmpty() ? QStringLiteral("0") : mostrado.trimmed();
}

CampoConfig balanca(const char* chave, const char* controle, const char* legenda)
{
    // The nullptr leaves the field without a reader of its own; only the writing side is special.
    // The limit is three characters.
    return com(texto(chave, controle, legenda, kDiversos, 3, " Config. Código de Barras de balança (a ser lido)", "0"),
        nullptr, zeroSeVazio);
}

// Builds key and control from the same parts. For the item "Nome" with "C", "2" and "_C" the key
// is "Etiquetas_Postais-C_Nome2" and the control "C_Nome2_C"; with "L", an empty number and "_L"
// they are "Etiquetas_Postais-L_Nome" and "C_Nome_L".
CampoConfig posicaoPostal(const CampoPostal& p, const char* tipo, const char* numero, const char* sufixoControle,
    const char* legenda, int lugar)
{
    const QByteArray chave = QByteArray("Etiquetas_Postais-") + tipo + '_' + p.sufixo + numero;
    const QByteArray controle = QByteArray("C_") + p.controle + numero + sufixoControle;
    CampoConfig c = posicao(chave.constData(), controle.constData(), p.legenda, lugar, kEtiquetas, kPostais);
    // posicao() has already received the item's own caption, so only the caption member changes
    // here and anything else the helper derived from it stays.
    c.legenda = QString::fromUtf8(legenda);
    return c;
}
} // namespace

QList<CampoConfig> Campos_Aba_Etiquetas()
{
    QList<CampoConfig> c;
    for (const CampoPostal& p : kPostal)
        c << posicaoPostal(p, "C", "", "_C", "Coluna 1", 1);
    for (const CampoPostal& p : kPostal)
        c << posicaoPostal(p, "C", "2", "_C", "Coluna 2", 3);
    for (const CampoPostal& p : kPostal)
        c << posicaoPostal(p, "C", "3", "_C", "Coluna 3", 4);
    for (const CampoPostal& p : kPostal)
        c << posicaoPostal(p, "L", "", "_L", "Linha", 2);
    for (const CampoPostal& p : kPostal) {
        const QByteArray chave = QByteArray("Etiquetas_Postais-I_") + p.sufixo;
        const QByteArray controle = QByteArray("C_") + p.controle + "_I";
        c << imprime(chave.constData(), controle.constData(), p.legenda, kEtiquetas, kPostais);
    }
    // The order of these three matters, because the statement after them reaches the middle one as
    // size() - 2. The loops add 30 fields, so the list ends with 33 and index 31 is
    // CarreirasEtiqCli. A field appended after the printer path would shift the codes onto the
    // wrong one.
    c << texto("Etiquetas_Postais-TamanhoEtiquetaCli", "C_TamanhoEtiquetaCli", "Tamanho da etiqueta (em linhas)",
        kEtiquetas, 0, kPostais, "1")
      << lista("Etiquetas_Postais-CarreirasEtiqCli", "C_CarreirasEtiqCli", "Número de Carreiras do formulário", kEtiquetas,
             { "1", "2", "3" }, kPostais, 0)
      << texto("Produtos-caminho_impressora_generico_texto", "c_caminho_impressora_generico_texto",
             "Impressora Genérico/Somente texto da ZEBRA (ex: \\\\vendas1\\generico)",
             kEtiquetas);
    // The number of label columns is stored as its text ("1" to "3").
    c[c.size() - 2] = codigos(c[c.size() - 2], { "1", "2", "3" }, 0);
    return c;
}

QList<CampoConfig> Campos_Aba_Diversos()
{
    QList<CampoConfig> c;
    c << com(lista("Diversos-Campo_Consulta_Venda", "C_FieldFind", " Campo para Consulta na emissão de cupom e Pedido",
                 kDiversos,
                 { "01 - Código do produto", "02 - Fabricante (Ref.)", "03 - Pesquisa 1", "04 - Pesquisa 2",
                     "05 - Código de barras" },
                 "", 0),
        lerInteiro)
      << oculto(marca("Diversos-Exigir_Backup", "C_ExigirBkp", "Exigir backup ao iniciar o sistema", kDiversos));
    constexpr const char* kEtiq = " Etiquetas de produtos (folha A4)";
    // Shows the same "1" to "3" as CarreirasEtiqCli but is not given codes, so the two settings
    // are not stored alike.
    c << lista("Produtos-Quant_Etiquetas", "C_Quant_Etiq", " Imprimir quantas carreiras ?", kDiversos, { "1", "2", "3" },
        kEtiq, 0)
      << texto("Produtos-Coluna_Estiqueta1", "C_Col_Etiq1", "Coluna da carreira 1 (mm)", kDiversos, 3, kEtiq)
      << texto("Produtos-Coluna_Estiqueta2", "C_Col_Etiq2", "Coluna da carreira 2 (mm)", kDiversos, 4, kEtiq)
      << texto("Produtos-Coluna_Estiqueta3", "C_Col_Etiq3", "Coluna da carreira 3 (mm)", kDiversos, 4, kEtiq)
      << texto("Produtos-Esp_Entre_Etiquetas", "C_Esp_Etiq_Pro", "Linhas entre etiquetas (mm)", kDiversos, 4, kEtiq)
      << texto("Produtos-Iniciar_Linha", "C_Inic_Est_Linha", "Iniciar na linha (de 0 a 80 ...)", kDiversos, 3, kEtiq)
      << marca("Produtos-Imp_Pc_Produto", "C_Imp_Pc_Prod", "Imprimir o valor do produto", kDiversos, kEtiq)
      << marca("Produtos-Imp_Ref_Produto", "C_Imp_Ref_Prod", "Imprimir o código do fabricante (Referência)", kDiversos,
             kEtiq)
      << marca("Produtos-Imp_Nome_Produto", "C_Imp_Nome_Prod", "Imprimir o nome do produto", kDiversos, kEtiq)
      << texto("Produtos-Tam_Nome_Produto", "C_Tam_Produto", "Tamanho do nome em caracteres", kDiversos, 0, kEtiq);
    // These six controls are the ones whose names lack the usual "C_" prefix. Verifica_Balanca
    // looks up the weight and value pairs by these exact names; the code pair takes no part in
    // that check.
    c << balanca("Produtos-Pos_CaracCodBarra", "Pos_CaracCodBarra", "Posição inicial Código")
      << balanca("Produtos-QTDE_CaracCodBarra", "SE_CaracCodBarra", "Qtde Carac. Código")
      << balanca("Produtos-Pos_CaracPesBarra", "Pos_CaracPesBarra", "Posição inicial Peso")
      << balanca("Produtos-QTDE_CaracPesBarra", "SE_CaracPesBarra", "Qtde Carac. Peso")
      << balanca("Produtos-Pos_CaracValBarra", "Pos_CaracValBarra", "Posição inicial Valor Frac.")
      << balanca("Produtos-QTDE_CaracValBarra", "SE_CaracValBarra", "Qtde Carac. Valor Frac.");
    // UsarSequencial stores letters, "S" for the first caption and "N" for the second. Its default
    // is given as position 1 and as "N", and both must go on pointing to the same entry.
    c << com(lista("Produtos-CalcularCustoMedio", "RG_CalcCustoMedio", " Calcular custo médio do produto ", kDiversos,
                 { "Não calcular", "Fórmula (Custo anterior + Custo atual / Estoque total)",
                     "Fórmula (Custo médio atual + Custo atual / Estoque total)" },
                 "", 0),
        lerInteiro)
      << com(lista("Produtos-CustoLucroVenda", "C_LucroVendaCusto", "Custo a calcular lucro da venda", kDiversos,
                 { "Preço de custo", "Custo médio" }, "", 0),
             lerInteiro)
      << codigos(lista("Produtos-UsarSequencial", "cbCodigoProduto", " Formato do Código do Produto ", kDiversos,
                     { "Gerar Numérico Sequencial", "Gerar Formato Próprio do Sistema" }, "", 1),
             { "S", "N" }, 1, "N")
      << marca("Produtos-NaoPermitirAlterarCodigo", "cbCodigoprod",
             "Não permitir alterar o código ao Cadastrar / Clonar Produto", kDiversos);
    return c;
}

QList<CampoConfig> Campos_Aba_FTP()
{
    // Made with naAba so that it is a secret field from the start; the length limit is then set by
    // hand.
    CampoConfig senha = naAba("FTP-Senha", "C_FTP_Senha", "Senha ftp", Controle::Segredo, kFtp, "");
    senha.limite = 30;
    return { texto("FTP-Link", "C_FTP_Link", "Link ftp", kFtp, 137),
        com(texto("FTP-Porta", "C_FTP_Porta", "Porta ftp", kFtp, 10, "", "21"), Ler_Ou_Padrao),
        texto("FTP-Usuario", "C_FTP_Usuario", "Usuário ftp", kFtp, 50), senha,
        marca("FTP-Passivo", "C_FTP_Passivo", "Ftp passívo", kFtp) };
}

QList<CampoConfig> Campos_Aba_Sintegra()
{
    // The captions are numbered from 1, but lerInteiro works with positions from 0: "0" selects
    // the entry that begins with "1", and anything outside 0 to 2 falls back to it.
    return { com(lista("Sintegra-EstruturaArquivo", "C_SintegraIDEstruturaArquivo",
                     " Identificação da estrutura do arquivo magnético ", kSintegra,
                     { "1 Estrutura conforme Convênio ICMS 57/95 na versão do Convênio ICMS 31/99",
                         "2 Estrutura conforme Convênio ICMS 57/95 na versão do Convenio 142/02",
                         "3 Estrutura conforme Convênio ICMS 57/95 na versão do Convenio 76/03" },
                     "", 0),
                 lerInteiro),
        com(lista("Sintegra-NaturezaOperacoes", "C_SintegraIDNaturezaOperacoes",
                " Identificação da natureza das operações informadas ", kSintegra,
                { "1 Interestaduais somente operações sujeitas ao regime de Substituição Tributária",
                    "2 Interestaduais - operações com ou sem Substituição Tributária",
                    "3 Totalidade das operações do informante" },
                "", 0),
            lerInteiro),
        texto("Sintegra-EmailContador", "C_EmailContador", " Email contador ", kSintegra) };
}

namespace {
QString padraoFtp(const QString& chave)
{
    // Trimmed, so a default made only of blanks reaches the screen as empty text.
    return Le_Config_Filial_Silencioso(QStringLiteral("TXT"), chave, QStringLiteral("1"), false).trimmed();
}

int numeroBalanca(const ValoresTela& tela, const char* controle)
{
    bool ok = false;
    const int n = tela.valor(QString::fromLatin1(controle)).trimmed().toInt(&ok);
    // Text that is no whole number counts as 0, hence as not configured. A negative number is
    // returned as it is, and the caller's test for less than 1 treats it the same way.
    return ok ? n : 0;
}
} // namespace

void Ajusta_Carga_Abas_Formularios(ValoresTela& tela)
{
    const QString link = QStringLiteral("C_FTP_Link");
    // Only the link is filled here. The user and password defaults wait for
    // Ajusta_FTP_Antes_Gravar, which in turn leaves the link alone.
    if (tela.valor(link).trimmed().isEmpty())
        tela.definir(link, padraoFtp(kChaveFtpPadraoLink));
}

std::optional<RecusaConfig> Verifica_Balanca(ValoresTela& tela)
{
    // A pair counts as empty only when both its position and its length are below 1; one filled
    // number is enough to make it count as in use.
    const bool pesoVazio
        = numeroBalanca(tela, "Pos_CaracPesBarra") < 1 && numeroBalanca(tela, "SE_CaracPesBarra") < 1;
    const bool valorVazio
        = numeroBalanca(tela, "Pos_CaracValBarra") < 1 && numeroBalanca(tela, "SE_CaracValBarra") < 1;
    // Weight 8 and 5 with value 0 and 0 passes, and so does the reverse. Weight 8 and 5 with value
    // 8 and 0 goes on to the refusal.
    if (pesoVazio || valorVazio)
        return std::nullopt;
    // The weight settings win: the value pair is zeroed on the screen even though the check
    // refuses. If nothing else changes, the next call therefore finds the value pair empty and
    // passes.
    tela.definir(QStringLiteral("Pos_CaracValBarra"), QStringLiteral("0"));
    tela.definir(QStringLiteral("SE_CaracValBarra"), QStringLiteral("0"));
    // Besides the message and its title, the refusal carries the tab and the first of the two
    // zeroed controls, so both names must match the ones declared in Campos_Aba_Diversos.
    return RecusaConfig { QStringLiteral("Se você optar por configurar o sistema para capturar pelo PESO os dados da "
                                         "etiqueta da balança, então as configurações para capturar pelo VALOR TOTAL "
                                         "tem que estar zeradas e vice-versa."),
        QStringLiteral("CONFIG LEITURA DE ETIQUETA DE BALANÇA"), QString::fromUtf8(kDiversos),
        QStringLiteral("Pos_CaracValBarra") };
}

void Ajusta_FTP_Antes_Gravar(ValoresTela& tela)
{
    const QString usuario = QStringLiteral("C_FTP_Usuario");
    if (tela.valor(usuario).trimmed().isEmpty())
        tela.definir(usuario, padraoFtp(kChaveFtpPadraoUsuario));
    const QString senha = QStringLiteral("C_FTP_Senha");
    // An empty password box can also mean that a password is already stored, which
    // segredosGuardados tells; without that test the default would replace it. The box is not
    // trimmed, so a password made of blanks counts as typed.
    if (tela.valor(senha).isEmpty() && !tela.segredosGuardados.contains(senha))
        tela.definir(senha, padraoFtp(kChaveFtpPadraoSenha));
}

} // namespace pellurix
