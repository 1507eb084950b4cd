/*
 * Declares the general settings, the order options shown on the tab "Pedido", the connection tests
 * and the visual options. Campos_Aba_Geral joins its own fields with those of Campos_Conta_Email,
 * while Campos_Ini_Visual is kept apart and is appended by Campos_Ini_Ecf. The small functions at
 * the top are conversions attached to single fields: some turn the stored text into the shown one,
 * some prepare the text to be written, and those given to calculado produce a value for a key that
 * has no control or caption.
 */
#include "config/DeclaracaoCampos.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/numeros/Numeros.h"

namespace pellurix {

namespace {
using namespace declaracao;

constexpr const char* kAbaAbaGeral = "Geral";
// A tab caption, in spite of the second word in its name: the fields that use it are on the tab
// "Pedido", with "Geral" as their group.
constexpr const char* kPedidoGeral = "Pedido";
constexpr const char* kGrupoLogs = "Logs e auditora";
constexpr const char* kGrupoRecon = " Reconexão Rede Local ";
constexpr const char* kGrupoTeste = "Teste de Conexão com Internet ";

QString alertaValor(const QString& armazenado, const CampoConfig& campo)
{
    const QString valor = armazenado.trimmed();
    // Blank and "0,00" both give the field's default, "500,00" for ValorUnitarioDeAlerta. The
    // comparison is on the text, so only this exact spelling of zero is replaced; "0" or "0,000"
    // is shown as stored.
    return valor.isEmpty() || valor == QLatin1String("0,00") ? campo.padrao : valor;
}

QString semBrancos(const QString& texto, const CampoConfig&)
{
    // Takes out every space, inner ones included, so "0, 033 " becomes "0,033". Other white space,
    // such as a tab, stays. The copy is needed because remove() changes the string it is called
    // on.
    return QString(texto).remove(QLatin1Char(' '));
}
// Writing functions receive the screen values as a third argument, so semBrancos cannot be
// attached directly. Calling it from here keeps the shown and the stored text under the same rule.
QString gravarSemBrancos(const QString& mostrado, const CampoConfig& campo, const ValoresTela&)
{
    return semBrancos(mostrado, campo);
}

// Shown with two decimals; a stored text that is no number shows zero.
QString diferencaCaixa(const QString& armazenado, const CampoConfig&)
{
    const std::optional<Decimal> numero = lerNumero(armazenado.trimmed());
    // toString(2) is followed by the change from point to comma: for "abc" there is no number,
    // Decimal() takes its place and the field shows "0,00".
    return TrocaPontoPorVirgula((numero ? *numero : Decimal()).toString(2));
}

QString papelDeParede(const QString&, const CampoConfig&, const ValoresTela&)
{
    // The stored value and the screen are ignored, so the key gets this path whatever it held
    // before. No separator is added, which means sPastaSistema has to end with one.
    return sessao().sPastaSistema + QStringLiteral("Imagens\\Pell_Pap.png");
}

QString hojeTexto(const QString&, const CampoConfig&, const ValoresTela&)
{
    // Capital MM is the month in Qt's format; mm would give minutes.
    return plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy"));
}

// The day of the last backup, when the compulsory backup is switched on and none was ever recorded:
// two days back, so the backup is due at the next start.
QString ultimoBackup(const QString& armazenado, const CampoConfig&, const ValoresTela& tela)
{
    // The mark is read from the screen and not from the stored setting, so switching it on counts
    // in the same save. The name must stay equal to the control of GERAL-BLOQUEIA_SISTEMA_BACKUP.
    // With the mark off, or with a date already recorded, the result is empty.
    if (!tela.marcado(QStringLiteral("cbBackup")) || !armazenado.trimmed().isEmpty())
        return {};
    // addDays() crosses month ends by itself: on the 1st of a month that follows one of 30 days,
    // the result is the 29th.
    return plataforma::agora().addDays(-2).toString(QStringLiteral("dd/MM/yyyy"));
}

// Adds no check of its own: despite the name, the field is a plain text on this tab. The default
// comes before the limit, the reverse of texto(), because the limit is the argument most callers
// leave out or set last.
CampoConfig numero(const char* chave, const char* controle, const char* legenda, const char* padrao, int limite = 9)
{
    return texto(chave, controle, legenda, kAbaAbaGeral, limite, "", padrao);
}
} // namespace

// Repeats the declaration of a function defined with the fields of the tab "Empresa"; a change to
// its signature has to be made in both places.
QList<CampoConfig> Campos_Conta_Email();

QList<CampoConfig> Campos_Aba_Geral()
{
    // Being in this list does not put a field on the tab "Geral": the fourth argument of marca()
    // decides that, and five entries name "Pedido". Keys mix the prefixes "Geral-", "GERAL-" and
    // others, so copy each one exactly when referring to it elsewhere. Registrar_Auditoria is
    // given Ler_Marca_Salvo_N as its reader, unlike the two log marks in the same group.
    QList<CampoConfig> c {
        marca("Geral-Cod_Barras", "C_CodBarras", "Confirmar código de barras", kAbaAbaGeral),
        marca("GERAL-PERMITIR_VENDER_SEM_TER_NO_ESTOQUE", "C_Permitir_Vender_Sem_Ter_No_Estoque",
            "Permitir Vender / Transferir SEM TER NO ESTOQUE", kAbaAbaGeral),
        marca("GERAL-PRECO_POR_FILIAL", "cbPrecoPorFilial", "Preço de Venda separado/personalizado para esta filial",
            kAbaAbaGeral),
        marca("Geral-Avisar_Est_Neg", "C_AvisarEstNeg", "Avisar quando o estoque estiver negativo", kAbaAbaGeral),
        marca("Geral-Data_Caixa", "C_ValidarDtCx", "Validar data do Caixa", kAbaAbaGeral),
        marca("Geral-Fechamento_Caixa", "C_Val_Fec_Cx", "Validar fechamento do Caixa", kAbaAbaGeral),
        marca("Geral-Aceitar_Duplicidade", "C_Verif_CPF", "Aceitar CNPJ / CPF duplicado no cadastro de clientes", kAbaAbaGeral),
        marca("Geral-Doc_double_for", "C_Verif_CPF_for", "Aceitar CNPJ / CPF duplicado no cadastro de fornecedores",
            kAbaAbaGeral),
        marca("Geral-Sistema_Contador", "cbContador", "Sistema instalado para Contador", kAbaAbaGeral),
        marca("Geral-UsarSintegra", "C_UsarSintegra", "Usar Sintegra ou SPED fiscal", kAbaAbaGeral),
        marca("EXIBIR_FORMA_PAGTO_CARTEIRA", "CB_Fpagto", "Baixar Contas a Receber somente em carteira", kAbaAbaGeral),
        marca("Geral-NuncaGerarContasReceber", "cbNuncaGerarCR", "Nunca gerar Contas a Receber automaticamente", kAbaAbaGeral),
        marca("EXIGIR_PCO_COMPRA", "cb_exigir_pcoCompra", "Exigir preço de compra para fechamento da compra", kAbaAbaGeral),
        marca("Compras-Permitir_Escolher_Filial_Estoque", "cbEstoqueCompras",
            "Permitir escolher a filial do estoque no compras", kAbaAbaGeral),
        marca("Geral-Registrar_Auditoria", "CB_Registrar_Auditoria", "Registrar auditoria do sistema (Recomendado: SIM)",
            kAbaAbaGeral, kGrupoLogs, Ler_Marca_Salvo_N),
        marca("Geral-Controlar_Lim_Cred", "CB_LimiteCred", "Controlar Limite de Crédito - Boleto/Acumulativo, Cheq. Pré.",
            kPedidoGeral, "Geral"),
        marca("Pedido-NuncaModificarDataPedido_NaINCLUSAO", "CB_NuncaModificarDataPedido_NaINCLUSAO",
            "Nunca permitir alterar data do pedido na INCLUSÃO do mesmo", kPedidoGeral, "Geral"),
        marca("Pedido-NuncaModificarDataPedido_NaEDICAO", "CB_NuncaModificarDataPedido_NaEDICAO",
            "Nunca permitir alterar data do pedido na ALTERAÇÃO do mesmo", kPedidoGeral, "Geral"),
        marca("Pedido-Gerenciador_TodasFiliais", "cbPedidosTodasFiliais",
            "Mostrar os pedidos de todas filiais no gerenciador de vendas", kPedidoGeral, "Geral"),
        marca("Geral-AceitarCadCli_Sem_CPF_CNPJ", "C_AceitarCadCli_Sem_CPF_CNPJ",
            "Aceitar cadastro de Clientes sem CPF / CNPJ", kAbaAbaGeral),
        marca("Geral-AceitarCadFor_Sem_CPF_CNPJ", "C_AceitarCadFor_Sem_CPF_CNPJ",
            "Aceitar cadastro de Fornecedor sem CPF / CNPJ", kAbaAbaGeral),
        marca("Geral-AceitarCadCli_Sem_RG_Insc", "C_AceitarCadCli_Sem_RG_Insc",
            "Aceitar cadastro de Clientes sem RG / Insc Etadual", kAbaAbaGeral),
        marca("Geral-AceitarCadFor_Sem_RG_Insc", "C_AceitarCadFor_Sem_RG_Insc",
            "Aceitar cadastro de Fornecedor sem RG / Insc Etadual", kAbaAbaGeral),
        [] {
            // Declared and adjusted in a lambda that runs on the spot, which lets the field keep
            // its place in the list while its type is changed to a secret.
            CampoConfig s = texto("Geral-Passaporte_Para_Tornar_Este_Sistema_Em_Remoto",
                "C_Passaporte_Para_Tornar_Este_Sistema_Em_Remoto", "Passaporte para sistema se tornar remoto ", kAbaAbaGeral);
            s.tipo = Controle::Segredo;
            return s;
        }(),
        com(texto("Geral-ValorUnitarioDeAlerta", "edAlertaValor", "Alertar para Valores Unitários acima de:", kAbaAbaGeral, 0,
                "", "500,00"),
            alertaValor, Gravar_Aparado),
        calculado("Geral-Papel_parede", papelDeParede),
        marca("Geral-AceitarCadCli_Com_Nome_Vazio", "C_AceitarCadCli_Com_Nome_Vazio",
            "Aceitar cadastro de Clientes com nome duplicado ou vazio", kAbaAbaGeral),
        marca("Geral-AceitarCadCli_Sem_NomeFantasia", "C_AceitarCadCli_Sem_NomeFantasia",
            "Aceitar cadastro de Clientes sem Nome de Fantasia", kAbaAbaGeral),
        numero("Geral-Pzo_Med_Gerente", "C_PrMGer", "Prazo médio para gerente", ""),
        numero("Geral-Pzo_Med_Vendedor", "C_PrMVen", "Prazo médio para vendedor", ""),
        numero("Geral-Codigo_Pais", "C_Cod_Pais", "Código do país", ""),
        numero("Geral-Codigo_Empresa", "C_Cod_Emp", "Código da empresa", ""),
        numero("Geral-MoedaExterna", "C_MoedaExterna", "Valor da moeda externa", "1,00", 0),
        com(numero("Geral-JurosMoraDiarios_ContasReceb", "C_JurosMoraDiarios_ContasReceb",
                "Percentual de Juros de mora diários na quitação de contas a receber %", "0,000", 0),
            semBrancos, gravarSemBrancos),
        com(numero("Geral-Dif_Fech_Caixa", "C_DifCx", "Diferença máxima permitida para fechamento do caixa (R$)",
                "0,00", 0),
            diferencaCaixa),
        oculto(lista("Geral-Formato_Moeda_Monetaria", "C_Formato_moeda_monetaria",
            " Formato valor monetário ( Produtos )", kAbaAbaGeral, { "0,00", "0,000", "0,0000" }, "", 0)),
        calculado("Geral-Data_do_Sistema", hojeTexto),
        marca("Geral-Salvar_Logs_Scripts_Exc_Alt", "CB_Salvar_Logs_Scripts_Exc_Alt",
            "Salvar logs de scripts (TODO O SISTEMA)", kAbaAbaGeral, kGrupoLogs),
        marca("GERAL-SALVAR_LOGS_TRANSACOES", "CB_Salvar_Logs_de_Transacoes", "Salvar logs de Transações de Todo Sistema",
            kAbaAbaGeral, kGrupoLogs),
    };
    // These fields carry the tab "Empresa" but travel with this list, so they are handled together
    // with the general settings.
    c << Campos_Conta_Email();
    // CAIXAPOROPERADOR stores "N" for "Por Data" and "S" for "Por Operador", with the first as
    // default. Fields wrapped in deFilial1, and DATA_ULTIMO_BACKUP through Origem::Filial1, are
    // marked with a different origin from the rest, so a new connection-test field needs the same
    // wrapping as its neighbours. The units differ between similar keys: INTER_VERIF is in
    // seconds, with default 5, and INTER_PING in minutes, with default 30. The default terms of
    // instability are separated by bars and also start and end with one.
    c << QList<CampoConfig> {
        numero("GERAL-ALIQ_APROX_TRIB_FEDERAIS", "C_AliqAprox_TribFederais", "Alíquota aproximada (Impostos Federais)",
            "0,000", 0),
        numero("GERAL-ALIQ_APROX_TRIB_ESTADUAIS", "C_AliqAprox_TribEstaduais",
            "Alíquota aproximada (Impostos Estaduais)", "0,000", 0),
        numero("GERAL-ALIQ_APROX_TRIB_MUNICIPAIS", "C_AliqAprox_TribMunicipais",
            "Alíquota aproximada (Impostos Municipais)", "0,000", 0),
        marca("GERAL-BLOQUEIA_SISTEMA_BACKUP", "cbBackup", "Backup Obrigatório", kAbaAbaGeral),
        codigos(lista("GERAL-CAIXAPOROPERADOR", "rgOperador", "  Tipo Caixa  ", kAbaAbaGeral, { "Por Data", "Por Operador" },
                    "", 0),
            { "N", "S" }, 0, "N"),
        deFilial1(marca("GERAL-PERMITE_MULTIPLO_SISTEMAS", "cbMultiplosSistemas",
            "Permitir abrir o sistema várias vezes no mesmo computador", kAbaAbaGeral)),
        deFilial1(marca("Geral-CaixaUnico", "cbCaixaUnico", "Caixa único para todas as filiais", kAbaAbaGeral)),
        calculado("DATA_ULTIMO_BACKUP", ultimoBackup, Origem::Filial1),
        oculto(deFilial1(marca("GERAL-RECON_INI_EXISTE", "cbRecINIExiste", "Testar se INI existe no caminho esperado",
            kAbaAbaGeral, kGrupoRecon, Ler_Marca_Salvo_N))),
        deFilial1(marca("GERAL-RECON_LER_INI", "cbRecLeGravarINI", "Testar Leitura do INI", kAbaAbaGeral, kGrupoRecon,
            Ler_Marca_Salvo_N)),
        deFilial1(marca("GERAL-RECON_GRAVAR_ARQUIVO", "cbRecGravarArquivo", "Testar gravação de arquivo", kAbaAbaGeral,
            kGrupoRecon, Ler_Marca_Salvo_N)),
        deFilial1(marca("GERAL-RECON_PING", "cbRecPING", "Realizar comando PING com o servidor", kAbaAbaGeral, kGrupoRecon,
            Ler_Marca_Salvo_N)),
        deFilial1(marca("GERAL-TESTE_CON_ATIVADO", "cbAtivaTestePing", "Ativar teste de ping", kAbaAbaGeral, kGrupoTeste,
            Ler_Marca_Salvo_N)),
        deFilial1(com(texto("GERAL-TESTE_CON_SERVER", "edTestePingServer", "Servidor para ping", kAbaAbaGeral, 0, kGrupoTeste,
                          "www.google.com.br"),
            Ler_Ou_Padrao)),
        deFilial1(com(texto("GERAL-TESTE_CON_TERMOS", "edTesteTermosInsta", "Termos de Instabilidade", kAbaAbaGeral, 0,
                          kGrupoTeste, "|ESGOTADO|VERIFIQUE|FALHA|"),
            Ler_Ou_Padrao)),
        deFilial1(com(texto("GERAL-TESTE_CON_QTD_TERMOS", "edTestePingQtdeChecagem",
                          "Qtde Checagem do Termo (vezes seguidas)", kAbaAbaGeral, 0, kGrupoTeste, "2"),
            Ler_Digitos_Ou_Padrao)),
        deFilial1(com(texto("GERAL-TESTE_CON_INTER_VERIF", "edTestePingIntervaloVerif",
                          "Intervalo de Verificação (segundos)", kAbaAbaGeral, 0, kGrupoTeste, "5"),
            Ler_Digitos_Ou_Padrao)),
        deFilial1(com(texto("GERAL-TESTE_CON_INTER_PING", "edTestePingIntervaloPing",
                          "Tempo de Execução do Ping (minutos)", kAbaAbaGeral, 0, kGrupoTeste, "30"),
            Ler_Digitos_Ou_Padrao)),
    };
    return c;
}

QList<CampoConfig> Campos_Ini_Visual()
{
    // Shown on the tab "Geral" but tied by doIni to "VisualInterface", so they are left out of
    // Campos_Aba_Geral. Adding them there as well would declare the same controls twice, since
    // Campos_Ini_Ecf already appends this list.
    return {
        doIni(marca("EvXPStyle", "CB_Usar_Efeitos_Visuais_Skin", "Usar efeitos visuais Skin", kAbaAbaGeral, "Visual"),
            "VisualInterface"),
        doIni(marca("Usar_PapelDeParede", "CB_Usar_PapelDeParede", "Mostrar Papel de Parede", kAbaAbaGeral, "Visual"),
            "VisualInterface"),
        doIni(marca("Mostrar_ImagemMenu", "CB_Mostrar_Imagem_Menu", "Mostrar Imagens no menu", kAbaAbaGeral, "Visual"),
            "VisualInterface"),
    };
}

} // namespace pellurix
