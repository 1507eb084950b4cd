/* A fake of the DllG2 library for the tests of the type-15 driver: the parameters added and the commands
   run are written to a journal ("Param(name|value|type)", "Comando(name)"); a register read is one line
   "Registro(name)" and answers the scripted text of "reg:" + the name; the error code of the last
   command and the commands' answers are scripted. Built by the test build only; the program never ships
   it. */
#include "falso_comum.h"

static int handle = 7;
static int codErro = 0;
static char registro[64];

static void reinicia_proprio(void)
{
    handle = 7;
    codErro = 0;
    registro[0] = 0;
    /* On line, cliché and registrations loaded. */
    FalsoEcf_Resposta("reg:Indicadores", "14336");
    FalsoEcf_Resposta("reg:Modelo", "URANO 1EFC");
}

EXPORTA void FalsoEcf_Handle(int h) { handle = h; }
EXPORTA void FalsoEcf_CodErro(int codigo) { codErro = codigo; }

static int eh_leitura(const char* comando)
{
    return strcmp(comando, "LeInteiro") == 0 || strcmp(comando, "LeMoeda") == 0 || strcmp(comando, "LeTexto") == 0;
}

EXPORTA int CHAMADA DLLG2_IniciaDriver(char* porta)
{
    anotaf("DLLG2_IniciaDriver", "%s", porta);
    return handle;
}
EXPORTA int CHAMADA DLLG2_ConfiguraDriver(int h, int velocidade)
{
    anotaf("DLLG2_ConfiguraDriver", "%d|%d", h, velocidade);
    return 1;
}
EXPORTA int CHAMADA DLLG2_DefineTimeout(int h, int tempo)
{
    anotaf("DLLG2_DefineTimeout", "%d|%d", h, tempo);
    return 1;
}
EXPORTA int CHAMADA DLLG2_SetaArquivoLog(char* arquivo)
{
    const char* barra = strrchr(arquivo, '/');
    anotaf("DLLG2_SetaArquivoLog", "%s", barra ? barra + 1 : arquivo);
    return 1;
}
EXPORTA int CHAMADA DLLG2_EncerraDriver(int h)
{
    anotaf("DLLG2_EncerraDriver", "%d", h);
    return 1;
}
EXPORTA int CHAMADA DLLG2_LimpaParams(int h)
{
    (void)h;
    return 1;
}
EXPORTA int CHAMADA DLLG2_AdicionaParam(int h, char* nome, char* valor, int tipo)
{
    (void)h;
    if (valor[0] != 0)
        anotaf("Param", "%s|%s|%d", nome, valor, tipo);
    return 1;
}
EXPORTA int CHAMADA DLLG2_ExecutaComando(int h, char* comando)
{
    (void)h;
    if (eh_leitura(comando))
        return 1;
    anotaf("Comando", "%s", comando);
    return resultado(comando, 1);
}
EXPORTA int CHAMADA DLLG2_LeRegistrador(int h, char* nome, char* variavel, int zero)
{
    (void)h;
    (void)variavel;
    (void)zero;
    snprintf(registro, sizeof registro, "reg:%s", nome);
    if (strcmp(nome, "Indicadores") != 0)
        anotaf("Registro", "%s", nome);
    return 1;
}
EXPORTA int CHAMADA DLLG2_Retorno(int h, int numero, char* comando, int tamanhoComando, char* buffer, int tamanho)
{
    (void)h;
    (void)numero;
    (void)comando;
    (void)tamanhoComando;
    if (!resposta(registro))
        return 0;
    responde(registro, buffer, (size_t)tamanho);
    return 1;
}
EXPORTA int CHAMADA DLLG2_ObtemCodErro(int zero)
{
    (void)zero;
    return codErro;
}
