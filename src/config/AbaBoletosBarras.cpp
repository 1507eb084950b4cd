/*
 * Declares the barcode slip settings of three banks on one tab, together with the rules that turn
 * stored text into what the screen shows and back. A field may carry a reader, run on the stored
 * value, and a writer, run on the shown value with the whole screen at hand. For lists the shown
 * value is the chosen position as text, with "-1" for no choice, so the two functions of a list
 * must be exact opposites. Small builders pair them up, and Campos_Aba_BoletosBarras uses these
 * for each bank in turn. The check of Bradesco's instruction codes is a separate step on the
 * screen's values.
 */
#include "config/AbasFormularios.h"
#include "config/DeclaracaoCampos.h"
#include "config/InstrucoesBanco.h"
#include "shared/config/Configuracao.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

namespace pellurix {

namespace {
using namespace declaracao;

constexpr const char* kAbaAbaBoletosBarras = kAbaBoletasCodigoBarras;
constexpr const char* kGrupoBradesco = "Bradesco";
constexpr const char* kGrupoSafra = "Safra";
constexpr const char* kGrupoBrasil = "Banco Brasil";

// A remittance number is written only when the user changed it: another workstation may have advanced it
// while the screen was open.
QString seMudou(const QString& mostrado, const CampoConfig& campo, const ValoresTela& tela)
{
    // The comparison is with the value loaded into the same control, not with the one stored now.
    // If 15 was loaded and is still shown, nothing is written, even if the stored number has
    // become 16 meanwhile. A control missing from the loaded values compares as empty text.
    if (mostrado == tela.carregados.value(campo.controle))
        return {};
    return mostrado;
}

// Writer that drops spaces at both ends and leaves those inside the text alone.
QString aparado(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    return mostrado.trimmed();
}

// Lists stored as their position plus one ("0" when nothing is chosen).
QString lerMaisUm(const QString& armazenado, const CampoConfig& campo)
{
    // In a list of two entries, "1" gives position 0 and "2" gives position 1, while "0" becomes
    // -1 and "3" falls past the end, so both give "-1". Text that is no number fails through ok
    // and also selects nothing.
    bool ok = false;
    const int p = armazenado.trimmed().toInt(&ok) - 1;
    return ok && p >= 0 && p < campo.itens.size() ? QString::number(p) : QStringLiteral("-1");
}
// Banco do Brasil's values are read leniently: no whole number counts as 0.
QString lerMaisUmBrasil(const QString& armazenado, const CampoConfig& campo)
{
    // The value stays 64 bits wide until the range test has passed, so a huge stored number cannot
    // wrap round into a valid position. A value read as 0 becomes -1 here and selects nothing.
    const qint64 p = Converte_Texto_Inteiro(armazenado.trimmed()) - 1;
    return p >= 0 && p < campo.itens.size() ? QString::number(p) : QStringLiteral("-1");
}
// Here the stored number is the position itself, with nothing subtracted: "1" selects the second
// entry. Text that is no whole number counts as 0 and so selects the first entry, unlike in
// lerMaisUmBrasil, where it selects nothing.
QString lerPosicaoBrasil(const QString& armazenado, const CampoConfig& campo)
{
    const qint64 p = Converte_Texto_Inteiro(armazenado.trimmed());
    return p >= 0 && p < campo.itens.size() ? QString::number(p) : QStringLiteral("-1");
}
// Opposite of lerMaisUm and lerMaisUmBrasil: position 0 is stored as "1" and position 1 as "2".
// Both "-1" and text that is no number are stored as "0", which those readers turn back into no
// choice.
QString gravarMaisUm(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    bool ok = false;
    const int p = mostrado.toInt(&ok);
    return QString::number(ok && p >= 0 ? p + 1 : 0);
}

// The protest instruction: the stored text is the whole entry; the entry is found by its first two characters.
QString lerProtesto(const QString& armazenado, const CampoConfig& campo)
{
    // Leaves early because empty text has an empty beginning, which would match an empty entry if
    // the list held one.
    if (armazenado.isEmpty())
        return QStringLiteral("-1");
    // Matching on two characters lets a stored entry still be found after the rest of its wording
    // changes. The first match wins, so entries of one bank must differ in their first two
    // characters.
    for (int i = 0; i < campo.itens.size(); ++i) {
        if (campo.itens[i].left(2) == armazenado.left(2))
            return QString::number(i);
    }
    return QStringLiteral("-1");
}
// Stores the full text of the chosen entry, not its position, so the order of the list may change
// without altering stored values. A position outside the list, such as "-1", gives a null string
// and is not used as an index.
QString gravarProtesto(const QString& mostrado, const CampoConfig& campo, const ValoresTela&)
{
    bool ok = false;
    const int p = mostrado.toInt(&ok);
    return ok && p >= 0 && p < campo.itens.size() ? campo.itens[p] : QString();
}

// Interest and charges shown with two decimals.
QString lerJuros(const QString& armazenado, const CampoConfig&)
{
    // This applies to reading only; the fields that use it are paired with aparado, which stores
    // the shown text trimmed but not reformatted.
    const Decimal valor = Valor_Texto_Para_Float(armazenado);
    return formatarComMascara(valor, QStringLiteral("0.00"));
}

// The type of portfolio: the entry's leading number.
QString lerCarteira(const QString& armazenado, const CampoConfig& campo)
{
    // Going through a number first removes leading zeros, so "07" finds the entry that begins with
    // "7". The search is by that number and not by position because the numbers have a gap: "7" is
    // found at position 5, right after "4". With no match the first entry is chosen, not "-1".
    const QString n = QString::number(Converte_Texto_Inteiro(armazenado.trimmed()));
    for (int i = 0; i < campo.itens.size(); ++i) {
        if (campo.itens[i].section(QLatin1Char(' '), 0, 0) == n)
            return QString::number(i);
    }
    return QStringLiteral("0");
}
// Stores what stands before the first space of the entry, so position 5 is written as "7". Each
// entry must therefore begin with its number followed by a space. No valid choice is stored as
// "0", the number of the first entry.
QString gravarCarteira(const QString& mostrado, const CampoConfig& campo, const ValoresTela&)
{
    bool ok = false;
    const int p = mostrado.toInt(&ok);
    return ok && p >= 0 && p < campo.itens.size() ? campo.itens[p].section(QLatin1Char(' '), 0, 0) : QStringLiteral("0");
}

// The instruction grid's codes as the screen holds them; the stored list keeps only registered codes.
QString gravarInstrucoes(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    return Monta_Instrucoes_Banco(mostrado);
}

// Safra's running "nosso número": set from the range's first value only while it is 0 (or on a branch
// configured for the first time), so this screen never moves a number already in use.
QString nossoNumeroSafra(const QString&, const CampoConfig&, const ValoresTela& tela)
{
    // Takes the first number as it stands on the screen, including an edit made in this session,
    // and treats an empty box as "0".
    QString inicial = tela.valor(QStringLiteral("C_NSInicial")).trimmed();
    if (inicial.isEmpty())
        inicial = QStringLiteral("0");
    // A branch with no stored lines takes the first number at once, without looking up a running
    // number.
    if (!tela.filialTinhaLinhas)
        return inicial;
    // With 5000 as the first number, a stored 0 is replaced by 5000, while a stored 5012 makes the
    // function return an empty string. The key read here must stay the same as that of the
    // calculated field this function is attached to, or the test would look at another number.
    const Decimal atual = Valor_Texto_Para_Float(
        Le_Config_Silencioso(QStringLiteral("NUM"), QStringLiteral("Financeiro-422-NossoNumero"), false));
    return atual.isZero() ? inicial : QString();
}

// Builds a field for a remittance counter. Every counter must be declared through here, since this
// is where seMudou is attached; a plain text field would write back the number loaded when the
// screen opened.
CampoConfig sequencia(const char* chave, const char* controle, const char* legenda, const char* grupo)
{
    return maiusculo(com(texto(chave, controle, legenda, kAbaAbaBoletosBarras, 0, grupo), nullptr, seMudou));
}

// Builds the field that carries a bank's instruction codes as one text. Its control name matters
// beyond the screen: Verifica_Instrucoes_Bradesco looks up the Bradesco one by name.
CampoConfig instrucoes(const char* chave, const char* controle, const char* grupo)
{
    return oculto(com(texto(chave, controle, "Instruções", kAbaAbaBoletosBarras, 0, grupo), nullptr, gravarInstrucoes));
}

// Builds a list with its own reader and writer. The default is a position counted from 0, or -1
// for no choice. The two functions must use the same storage form: lerPosicaoBrasil with
// gravarMaisUm, for instance, would move the choice by one at each save and load.
CampoConfig opcoes(const char* chave, const char* controle, const char* legenda, std::initializer_list<const char*> itens,
    const char* grupo, int padrao, Leitura ler, Gravacao gravar)
{
    return com(lista(chave, controle, legenda, kAbaAbaBoletosBarras, itens, grupo, padrao), ler, gravar);
}

// Builds the protest list, whose entries depend on the bank code and are obtained when the fields
// are declared. The entries and the default must be in place before the call to com, whose result
// is what gets returned.
CampoConfig protesto(const char* chave, const char* controle, const char* banco, const char* grupo)
{
    CampoConfig c = naAba(chave, controle, "Instrução (Protesto)", Controle::Lista, kAbaAbaBoletosBarras, grupo);
    c.itens = Instrucoes_Protesto_Banco(QString::fromLatin1(banco));
    c.padrao = QStringLiteral("-1");
    return com(c, lerProtesto, gravarProtesto);
}

// These lists are shared between banks and stored by position, so the order of entries is part of
// the stored format: putting a new one in front would change the meaning of values already saved.
// For the issuer, "2" stands for the company.
const std::initializer_list<const char*> kEmissor = { "Banco (Portador)", "Empresa (Cedente)" };
const std::initializer_list<const char*> kAceite = { "A - Aceito", "N - Não aceito" };
// Stored as position plus one, so "1" is the company, "2" no notice and "3" the bank.
const std::initializer_list<const char*> kAviso = { "Empresa (Cedente)", "Não emitir aviso", "Banco (Portador)" };
constexpr const char* kAvisoLegenda = "Responsável por gerar endereço aviso débito automático";
} // namespace

// Returns the fields of Bradesco, Safra and Banco do Brasil, in that order. List entries that look
// alike are stored in different ways: in the Banco do Brasil group the portfolio type keeps the
// entry's leading number, the issuer the position plus one, and the acceptance the bare position.
// Check the reader and writer of a list before changing its entries.
QList<CampoConfig> Campos_Aba_BoletosBarras()
{
    QList<CampoConfig> c;
    // Bradesco.
    CampoConfig diaria = sequencia("Financeiro-NR_SEQ_MOV_DIARIA", "NrSeqMovDiaria", "Nr. movimento seqüencial diário",
        kGrupoBradesco);
    // Bradesco's keys carry no bank number, whereas those of Safra contain 422 and those of Banco
    // do Brasil 001. Its number, 237, shows up only in the protest list's bank code and in the
    // name of the instruction control.
    c << sequencia("Financeiro-NR_SEQ_REMESSA", "C_NrSeqRemessa", "Nr. seqüência de remessa", kGrupoBradesco) << diaria
      << com(texto("Financeiro-Codigo_Empresa_Boleto", "Cod_EmpresaBco", "Código da empresa", kAbaAbaBoletosBarras, 19, kGrupoBradesco),
             nullptr, aparado)
      << com(texto("Financeiro-Carteira", "C_FinCarteira", "Carteira", kAbaAbaBoletosBarras, 2, kGrupoBradesco), nullptr, aparado)
      << com(texto("Financeiro-Agencia", "C_FinAgencia", "Agência (9999-9)", kAbaAbaBoletosBarras, 6, kGrupoBradesco), nullptr, aparado)
      << com(texto("Financeiro-ContaCorrente", "C_FinCC", "Conta corrente", kAbaAbaBoletosBarras, 8, kGrupoBradesco), nullptr, aparado)
      << com(texto("Financeiro-DigContaCorrente", "C_FinDigitoCC", "Digito conta corrente", kAbaAbaBoletosBarras, 1, kGrupoBradesco), nullptr,
             aparado)
      << opcoes("Financeiro-EmissorPapeleta", "C_EmissorPapeleta", "Emissor de papeletas", kEmissor, kGrupoBradesco, 1,
             lerMaisUm, gravarMaisUm)
      << lista("Financeiro-Respons_NossoNumero", "C_GerarNossoNro", " Responsável por gerar (Nosso Número) ", kAbaAbaBoletosBarras,
             { "Cedente", "Banco" }, kGrupoBradesco, 0)
      << opcoes("Financeiro-Respons_AvisoDebAuto", "C_ResponsavelAvisoDebAuto", kAvisoLegenda, kAviso, kGrupoBradesco, -1,
             lerMaisUm, gravarMaisUm)
      << protesto("Financeiro-InstrucaoProtesto", "C_FinInstrucaoProtesto", "237", kGrupoBradesco)
      << com(texto("Financeiro-DiasProtesto", "C_FinDiasProtesto", "Quant. dias", kAbaAbaBoletosBarras, 2, kGrupoBradesco), nullptr, aparado)
      << lista("Financeiro-Aceite", "CB_FinAceite", "Aceite", kAbaAbaBoletosBarras, kAceite, kGrupoBradesco, 1)
      << com(texto("Financeiro-PercJurosDiaAtraso", "C_FinJurosPorDiaAtraso", "Juros / dia atraso (%)", kAbaAbaBoletosBarras, 0,
                 kGrupoBradesco, "0,00"),
             lerJuros, aparado)
      << com(texto("Financeiro-OutrasDespesas", "C_OutrasDespesas", "Outras despesas", kAbaAbaBoletosBarras, 0, kGrupoBradesco, "0,00"),
             lerJuros, aparado)
      << instrucoes("Financeiro-Tab_Instrucoes", "C_Tab_Instrucoes_237", kGrupoBradesco)
      << marca("Financeiro-SimularTeste_Remessa", "CB_SimulacaoCobranca",
             "Simular transações de teste de cobrança (Remessa)", kAbaAbaBoletosBarras, kGrupoBradesco);
    // The older key of the protest days is read into the same field; only the new one is written.
    CampoConfig antiga = calculado("Financeiro-Instrucao2", [](const QString&, const CampoConfig&, const ValoresTela&) {
        // An empty result whatever the screen holds, which is what keeps the older key from being
        // written.
        return QString();
    });
    // Ties the older key to the box already declared for Financeiro-DiasProtesto. It is added
    // after that field, so the newer key comes first in the list.
    antiga.controle = QStringLiteral("C_FinDiasProtesto");
    c << antiga;

    // Safra.
    c << sequencia("Financeiro-422-NR_SEQ_REMESSA", "C_SafraNrSeqRemessa", "Nr. seqüência arquivo remessa", kGrupoSafra)
      << texto("Financeiro-422-Codigo_Empresa", "C_SafraCod_EmpresaBco", "Código da empresa", kAbaAbaBoletosBarras, 14, kGrupoSafra)
      << texto("Financeiro-422-Carteira", "C_SafraCarteira", "Carteira", kAbaAbaBoletosBarras, 2, kGrupoSafra)
      << texto("Financeiro-422-Agencia", "C_SafraAgencia", "Agência (9999-9)", kAbaAbaBoletosBarras, 6, kGrupoSafra)
      << texto("Financeiro-422-ContaCorrente", "C_SafraContaCorrente", "Conta corrente", kAbaAbaBoletosBarras, 8, kGrupoSafra)
      << texto("Financeiro-422-DigContaCorrente", "C_SafraDacContaCorrente", "Digito conta corrente", kAbaAbaBoletosBarras, 1, kGrupoSafra)
      << opcoes("Financeiro-422-EmissorPapeleta", "C_SafraEmissorPapeleta", "Emissor de papeletas", kEmissor, kGrupoSafra, 1,
             lerMaisUm, gravarMaisUm)
      << lista("Financeiro-422-Aceite", "C_SafraAceite", "Aceite", kAbaAbaBoletosBarras, kAceite, kGrupoSafra, 1)
      << com(texto("Financeiro-422-PercJurosDiaAtraso", "C_SafraJurosPorDia", "Mora / dia atraso (%)", kAbaAbaBoletosBarras, 0, kGrupoSafra,
                 "0,00"),
             lerJuros, aparado)
      << com(texto("Financeiro-422-OutrasDespesas", "C_SafraOutrasDespesas", "Outras despesas", kAbaAbaBoletosBarras, 0, kGrupoSafra, "0,00"),
             lerJuros, aparado)
      << marca("Financeiro-422-Simular_Remessa", "C_SafraSimularRemessa",
             "Simular transações de teste de cobrança (Remessa)", kAbaAbaBoletosBarras, kGrupoSafra)
      << opcoes("Financeiro-422-AvisoDebAutom", "C_SafraResponsavelAvisoDebAuto", kAvisoLegenda, kAviso, kGrupoSafra, 1,
             lerMaisUm, gravarMaisUm)
      << protesto("Financeiro-422-InstrucaoProtesto", "C_SafraFinInstrucaoProtesto", "422", kGrupoSafra)
      << com(texto("Financeiro-422-DiasProtesto", "C_SafraFinDiasProtesto", "Quant. dias", kAbaAbaBoletosBarras, 2, kGrupoSafra), nullptr,
             aparado)
      << com(texto("Financeiro-422-PercMulta", "C_SafraMulta", "Multa (%)", kAbaAbaBoletosBarras, 0, kGrupoSafra), nullptr, aparado)
      << instrucoes("Financeiro-422-Tab_Instrucoes", "C_Tab_Instrucoes_422", kGrupoSafra)
      << texto("Financeiro-422-NSInicial", "C_NSInicial", "Nosso número: Inicial", kAbaAbaBoletosBarras, 8, kGrupoSafra)
      << texto("Financeiro-422-NSFinal", "C_NSFinal", "Nosso número: Final", kAbaAbaBoletosBarras, 8, kGrupoSafra)
      << calculado("Financeiro-422-NossoNumero", nossoNumeroSafra);

    // Banco do Brasil.
    c << sequencia("FINANCEIRO-001-NR_SEQ_REMESSA", "C_BBNrSeqRemessa", "Nº seqüência de remessa", kGrupoBrasil)
      << sequencia("FINANCEIRO-001-NR_SEQ_REMESSA_DIA", "C_BBNrSeqRemessaDiaria", "Nº seqüência remessa diária", kGrupoBrasil)
      << texto("FINANCEIRO-001-NR_CONV_NOSSONR", "C_BBConvenioNossoNum", "Nº convênio Nosso Nº", kAbaAbaBoletosBarras, 0, kGrupoBrasil)
      << texto("FINANCEIRO-001-CODIGO_PRODUTO", "C_BBCod_Produto", "Código do produto", kAbaAbaBoletosBarras, 4, kGrupoBrasil, "0014")
      << opcoes("Financeiro-001-Codigo_TipoCarteira", "C_BBCod_TipoCarteira", "Código tipo carteira",
             { "0 - Nenhum.", "1 - Cobranca Simples.", "2 - Cobranca Vinculada.", "3 - Cobranca Caucionada.",
                 "4 - Cobranca Descontada.", "7 - Cobranca Direta Especial =carteira 17=" },
             kGrupoBrasil, 0, lerCarteira, gravarCarteira)
      << texto("FINANCEIRO-001-CARTEIRA", "C_BBCarteira", "Carteira (99/999)", kAbaAbaBoletosBarras, 6, kGrupoBrasil)
      << texto("FINANCEIRO-001-AGENCIA", "C_BBAgencia", "Agência (99999-9)", kAbaAbaBoletosBarras, 7, kGrupoBrasil)
      << texto("FINANCEIRO-001-CONTACORRENTE", "C_BBContaCorrente", "Conta corrente", kAbaAbaBoletosBarras, 8, kGrupoBrasil)
      << texto("FINANCEIRO-001-DIGCONTACORRENTE", "C_BBDacContaCorrente", "Digito conta corrente", kAbaAbaBoletosBarras, 1, kGrupoBrasil)
      << opcoes("FINANCEIRO-001-EMISSORPAPELETA", "C_BBEmissorPapeleta", "Emissor de papeletas",
             { "1 - Banco (Portador)", "2 - Empresa (Cedente)", "3 - Banco pre-emite e cliente complementa",
                 "4 - Banco reemite.", "5 - Banco nao reemite.", "6 - Cobranca sem Papel." },
             kGrupoBrasil, 1, lerMaisUmBrasil, gravarMaisUm)
      << opcoes("FINANCEIRO-001-ACEITE", "C_BBAceite", "Aceite", kAceite, kGrupoBrasil, 1, lerPosicaoBrasil, Gravar_Posicao)
      << opcoes("FINANCEIRO-001-FormaCadTituloBco", "C_BBFormaCadTituloBco", "Forma cadastrameno do Título no banco",
             { "1 - Com Cadastramento", "2 - Sem Cadastramento" }, kGrupoBrasil, 1, lerMaisUmBrasil, gravarMaisUm)
      << opcoes("FINANCEIRO-001-TipoDoc", "C_BBTituloTipoDoc", "Tipo documento", { "1 - Tradicional", "2 - Escritural" },
             kGrupoBrasil, 0, lerMaisUmBrasil, gravarMaisUm)
      << texto("FINANCEIRO-001-PERCJUROSDIAATRASO", "C_BBJurosPorDia", "Juros / dia atraso (%)", kAbaAbaBoletosBarras, 0, kGrupoBrasil)
      << texto("FINANCEIRO-001-OUTRASDESPESAS", "C_BBOutrasDespesas", "Outras despesas", kAbaAbaBoletosBarras, 0, kGrupoBrasil)
      << opcoes("FINANCEIRO-001-AVISODEBAUTOM", "C_BBResponsavelAvisoDebAuto", kAvisoLegenda, kAviso, kGrupoBrasil, -1,
             lerMaisUmBrasil, gravarMaisUm)
      << protesto("FINANCEIRO-001-INSTRUCAOPROTESTO", "C_BBFinInstrucaoProtesto", "001", kGrupoBrasil)
      << marca("FINANCEIRO-001-SIMULAR_REMESSA", "C_BBSimularRemessa", "Simular transações de teste de cobrança (Remessa)",
             kAbaAbaBoletosBarras, kGrupoBrasil)
      << texto("FINANCEIRO-001-DIASPROTESTO", "C_BBFinDiasProtesto", "Quant. dias", kAbaAbaBoletosBarras, 2, kGrupoBrasil)
      << instrucoes("FINANCEIRO-001-TAB_INSTRUCOES", "C_Tab_Instrucoes_001", kGrupoBrasil);
    return c;
}

// Returns a refusal when the Bradesco grid holds an unregistered code, and nothing when all codes
// are known. It has to look at the screen's text: the writer keeps registered codes only, so the
// stored list would no longer show the offending one.
std::optional<RecusaConfig> Verifica_Instrucoes_Bradesco(const ValoresTela& tela)
{
    const std::optional<int> codigo = Instrucao_Nao_Cadastrada(tela.valor(QStringLiteral("C_Tab_Instrucoes_237")));
    if (!codigo)
        return std::nullopt;
    // Besides the message and its title, the refusal names the tab and the control concerned. For
    // code 99 the message reads "Instrução código [99] não cadastrada."
    return RecusaConfig { QStringLiteral("Instrução código [") + QString::number(*codigo) + QStringLiteral("] não cadastrada."),
        QStringLiteral("INSTRUÇÕES BOLETA"), QString::fromUtf8(kAbaAbaBoletosBarras), QStringLiteral("C_Tab_Instrucoes_237") };
}

} // namespace pellurix
